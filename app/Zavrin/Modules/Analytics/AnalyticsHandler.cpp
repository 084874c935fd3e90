/*
 * Routes events to the analytics SDK, holding them in EventQueue while the app-services module is
 * not ready. LogEvent tests readiness on each call and either queues or sends;
 * OnFirebaseInitialized later drains the queue through the same Send, so held and direct events
 * get "user_type" in the same way.
 */
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"

#include <utility>

#include "app/Zavrin/AppConnections.h"
#include "engine/base/Statics.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/appservices/Analytics.h"

namespace Zavrin::Modules::Firebase::Analytics {

// Empties the static queue on a statics reset, so held events do not carry over.
ENGINE_STATICS_RESET(AnalyticsHandler) {
    AnalyticsHandler::EventQueue.clear();
}

namespace {
// The search resumes at the cut, so neighbouring matches go too: "a//b" becomes "a/b", then "ab".
// The part must not be empty, because an empty string is found at every position and the loop
// would not end.
void RemoveAll(std::string& text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}
}  // namespace

std::string AnalyticsHandler::UserType() {
    return engine::PlayerPrefs::GetString("UserType", "Free User");
}

void AnalyticsHandler::LogEvent(const std::string& eventName, std::vector<Parameter> parameters) {
    LogEvent(AnalyticsEvent{eventName, std::move(parameters)});
}

void AnalyticsHandler::LogEvent(const AnalyticsEvent& event) {
    // The hook may be unset; that counts as not ready, and the event is queued.
    const auto& ready = ::Zavrin::AppConnections::Installed().appServicesModuleReady;
    if (!ready || !ready()) {
        EventQueue.push_back(event);
        return;
    }
    Send(event);
}

void AnalyticsHandler::OnFirebaseInitialized() {
    // The queue is moved out first, so an event queued during the sending cannot disturb the loop.
    // The clear gives the moved-from vector a known empty state.
    std::vector<AnalyticsEvent> queued = std::move(EventQueue);
    EventQueue.clear();
    for (const auto& event : queued) Send(event);
}

void AnalyticsHandler::Send(const AnalyticsEvent& event) {
    std::vector<Parameter> parameters;
    parameters.reserve(event.Parameters.size() + 1);
    parameters.emplace_back("user_type", UserType());
    parameters.insert(parameters.end(), event.Parameters.begin(), event.Parameters.end());
    sdk::appservices::Analytics::LogEvent(event.EventName, parameters);
}

std::string AnalyticsHandler::RemoveTemplateAndCloneText(std::string name) {
    RemoveAll(name, ".template");
    RemoveAll(name, "(Clone)");
    RemoveAll(name, "/");
    return name;
}

// Upper bounds are exclusive: 59.9 gives "min_0_1" and exactly 60 gives "min_1_5". A negative time
// falls into the first group.
std::string AnalyticsHandler::GetTimeGroups(float time) {
    if (time < 60) return "min_0_1";
    if (time < 300) return "min_1_5";
    if (time < 600) return "min_5_10";
    if (time < 900) return "min_10_15";
    if (time < 1200) return "min_15_20";
    if (time < 1500) return "min_20_25";
    if (time < 1800) return "min_25_30";
    return "min_30_above";
}

}  // namespace Zavrin::Modules::Firebase::Analytics
