#pragma once
#include <string>

#include "app/extensions/SingletonComponent.h"

namespace Zavrin::Modules::Firebase::Analytics {

// Counts app opens and play time in the preference store and sends the app-open, quit, pause
// and resume events. The run time t is the engine's real time since start-up in whole seconds.
class AppUsageDataHandler : public NEL::GameUtils::SingletonComponent<AppUsageDataHandler> {
public:
    // What the platform reports about how the app was installed; the desktop build has no store
    // installer, so these stay as set here unless the host fills them in.
    static inline std::string installerName = "unknown";
    static inline std::string installMode = "Unknown";

    // "AppOpenCounter" (int, 0): app opens so far, including this one.
    static int AppOpenCounter();
    static void SetAppOpenCounter(int value);
    // "AveragePlayTimeInSeconds" (float, 0): the running play-time figure.
    static float AveragePlayTimeInSeconds();
    static void SetAveragePlayTimeInSeconds(float value);
    // "HighestPlayTimeInSeconds" (float, 0): the longest run seen, whole seconds.
    static float HighestPlayTimeInSeconds();
    static void SetHighestPlayTimeInSeconds(float value);
    // The group of this run's time so far ("0-60 seconds" ... "60+ minutes").
    static std::string SessionGroup();
    static std::string SessionGroupOf(int runSeconds);
    // t: the run time truncated to whole seconds.
    static int RunSeconds();

    // Counts this open and sends "first_app_open" or "app_open".
    void Start() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    static void UpdateAverage(int runSeconds);
    static void UpdateHighest(int runSeconds);
    static void SendUsage(const std::string& eventName);
};

}  // namespace Zavrin::Modules::Firebase::Analytics
