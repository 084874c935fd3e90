/*
 * Keeps the open counter and play-time figures in the preferences and reports them as usage
 * events. Start counts the open; quit, pause and resume first update the stored figures from the
 * current run time and then call SendUsage, which reads them back, so the updates must come first.
 * Events leave through AnalyticsHandler::LogEvent and may wait in its queue.
 */
#include "app/Zavrin/Modules/Analytics/AppUsageDataHandler.h"

#include <algorithm>
#include <cmath>

#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "engine/base/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::Firebase::Analytics {

int AppUsageDataHandler::AppOpenCounter() {
    return engine::PlayerPrefs::GetInt("AppOpenCounter", 0);
}
void AppUsageDataHandler::SetAppOpenCounter(int value) {
    engine::PlayerPrefs::SetInt("AppOpenCounter", value);
}

float AppUsageDataHandler::AveragePlayTimeInSeconds() {
    return engine::PlayerPrefs::GetFloat("AveragePlayTimeInSeconds", 0.0f);
}
void AppUsageDataHandler::SetAveragePlayTimeInSeconds(float value) {
    engine::PlayerPrefs::SetFloat("AveragePlayTimeInSeconds", value);
}

float AppUsageDataHandler::HighestPlayTimeInSeconds() {
    return engine::PlayerPrefs::GetFloat("HighestPlayTimeInSeconds", 0.0f);
}
void AppUsageDataHandler::SetHighestPlayTimeInSeconds(float value) {
    engine::PlayerPrefs::SetFloat("HighestPlayTimeInSeconds", value);
}

// Negative times are raised to 0 and fractions dropped, so 59.9 gives 59 and stays in the "0-60
// seconds" group.
int AppUsageDataHandler::RunSeconds() {
    return int(std::floor(std::max(0.0f, engine::Time::realtimeSinceStartup)));
}

std::string AppUsageDataHandler::SessionGroup() {
    return SessionGroupOf(RunSeconds());
}

// Upper bounds are exclusive, so 299 gives "1-5 minutes" and 300 gives "5-15 minutes". These
// groups are separate from those of AnalyticsHandler::GetTimeGroups.
std::string AppUsageDataHandler::SessionGroupOf(int t) {
    if (t < 60) return "0-60 seconds";
    if (t < 300) return "1-5 minutes";
    if (t < 900) return "5-15 minutes";
    if (t < 1500) return "15-25 minutes";
    if (t < 2100) return "25-35 minutes";
    if (t < 2700) return "35-45 minutes";
    if (t < 3600) return "45-60 minutes";
    return "60+ minutes";
}

// A stored 0 means no open has been counted, which selects "first_app_open"; that event carries
// the install data and no counter. On the second run the stored 1 becomes 2, and "app_open"
// reports 2. Each call counts one open, so it must run once per run.
void AppUsageDataHandler::Start() {
    int counter = AppOpenCounter();
    if (counter == 0) {
        SetAppOpenCounter(1);
        AnalyticsHandler::LogEvent(AnalyticsEvents::FirstAppOpen(installerName, installMode));
    } else {
        SetAppOpenCounter(counter + 1);
        AnalyticsHandler::LogEvent(AnalyticsEvents::AppOpen(engine::Application::productName,
                                                            engine::Application::version, counter + 1));
    }
}

void AppUsageDataHandler::UpdateAverage(int t) {
    // A pause before this handler started has counted no open yet; it counts as the first, so
    // the figure never becomes infinite.
    int opens = std::max(1, AppOpenCounter());
    SetAveragePlayTimeInSeconds((AveragePlayTimeInSeconds() + float(t)) / float(opens));
}

// Writes only when the run is strictly longer than the record: with 350 stored, a run time of 400
// replaces it and 350 leaves it alone. Repeated calls in one run are harmless, since the run time
// only grows.
void AppUsageDataHandler::UpdateHighest(int t) {
    if (HighestPlayTimeInSeconds() < float(t)) SetHighestPlayTimeInSeconds(float(t));
}

// Sends two events per call: the full usage set, then "game_length" with the session group alone.
// The counter and both play-time figures are read from the preferences, not passed in.
void AppUsageDataHandler::SendUsage(const std::string& eventName) {
    AnalyticsHandler::LogEvent(AnalyticsEvents::AppUsage(
        eventName, engine::Application::productName, engine::Application::version, AppOpenCounter(),
        SessionGroup(), AveragePlayTimeInSeconds(), HighestPlayTimeInSeconds()));
    AnalyticsHandler::LogEvent(AnalyticsEvents::GameLength(SessionGroup()));
}

void AppUsageDataHandler::OnApplicationQuit() {
    int t = RunSeconds();
    UpdateAverage(t);
    UpdateHighest(t);
    SendUsage("app_quit");
}

// Runs on both pause and resume, and the run time is measured from start-up, not from the last
// resume.
void AppUsageDataHandler::OnApplicationPause(bool paused) {
    int t = RunSeconds();
    UpdateHighest(t);
    UpdateAverage(t);
    SendUsage(paused ? "app_paused" : "app_resumed");
}

ENGINE_REFLECT(AppUsageDataHandler, "Zavrin.Modules.Firebase.Analytics.AppUsageDataHandler") {
    type.Base<engine::Behaviour>();
}

}  // namespace Zavrin::Modules::Firebase::Analytics
