#pragma once
#include <string>
#include <vector>

#include "app/Zavrin/Modules/Analytics/AnalyticsEvent.h"

namespace Zavrin::Modules::Firebase::Analytics {

// Every analytics event of the app goes through here. Events wait in EventQueue until the
// app-services module is ready (AppConnections::appServicesModuleReady), then go out in order; each is sent
// with "user_type" first, read from the preferences when it is sent. Main thread only.
class AnalyticsHandler {
public:
    using Parameter = sdk::appservices::Parameter;

    // Events held back until the app-services module is ready; no size limit; lives for the run.
    static inline std::vector<AnalyticsEvent> EventQueue;

    // The preference "UserType", or "Free User" when nothing is stored. Nothing writes it.
    static std::string UserType();

    // Sends the event now when the app-services module is ready, else queues it.
    static void LogEvent(const std::string& eventName, std::vector<Parameter> parameters = {});
    static void LogEvent(const AnalyticsEvent& event);
    // Called by the app-services module once its SDK is ready: sends every queued event once, in
    // queue order, then empties the queue.
    static void OnFirebaseInitialized();

    // Removes every ".template" (the template file extension), then every "(Clone)", then every
    // "/": "Games/Cake.template(Clone)" -> "GamesCake".
    static std::string RemoveTemplateAndCloneText(std::string name);
    // The minute group of a time in seconds: "min_0_1" below 60 ... "min_30_above" from 1800.
    static std::string GetTimeGroups(float time);

private:
    static void Send(const AnalyticsEvent& event);
};

}  // namespace Zavrin::Modules::Firebase::Analytics
