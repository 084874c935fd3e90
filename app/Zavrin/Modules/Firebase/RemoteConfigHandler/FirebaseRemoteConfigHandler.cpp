/*
 * Runs a chain of asynchronous SDK calls: set the defaults, fetch, activate, then copy one value
 * per default key into RemoteConfigValues. Each step starts in the main-thread continuation of the
 * one before, so a later step cannot overtake an earlier one. Callers get no result back; they see
 * the outcome through RemoteConfigValues::FetchComplete, which turns true only after a successful
 * fetch has been activated and recorded.
 */
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/FirebaseRemoteConfigHandler.h"

#include <chrono>

#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/RemoteConfigValues.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "sdk/appservices/RemoteConfig.h"

namespace Zavrin::Modules::Firebase::RemoteConfigHandler {

using sdk::appservices::RemoteConfig;

void FirebaseRemoteConfigHandler::InitializeRemoteConfig() {
    RemoteConfig::SetDefaultsAsync(RemoteConfigValues::GetDefaults()).ContinueOnMainThread([] {
        FetchDataAsync();
    });
}

void FirebaseRemoteConfigHandler::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    RemoteConfig::FetchAsync(std::chrono::seconds(0)).ContinueOnMainThread([](engine::WorkerTask<void> task) {
        FetchComplete(task);
    });
}

void FirebaseRemoteConfigHandler::FetchComplete(const engine::WorkerTask<void>& fetchTask) {
    if (fetchTask.IsCanceled())
        engine::Log::Info("Fetch canceled.");
    else if (fetchTask.IsFaulted())
        engine::Log::Info("Fetch encountered an error.");
    else if (fetchTask.IsCompleted())
        engine::Log::Info("Fetch completed successfully!");

    // The task's state above only chooses a log line. Whether values are activated depends on the
    // SDK's own record of the last fetch, read here.
    const sdk::appservices::ConfigInfo info = RemoteConfig::Info();
    using sdk::appservices::FetchFailureReason;
    using sdk::appservices::LastFetchStatus;
    if (info.lastFetchStatus == LastFetchStatus::Success) {
        // `info` is captured by copy because the continuation can run after this function has
        // returned and its local is gone.
        RemoteConfig::ActivateAsync().ContinueOnMainThread([info] {
            engine::Log::Info(engine::Format("Remote data loaded and ready (last fetch time {0}).",
                                             sdk::appservices::ConfigInfo::FormatTime(info.fetchTime)));
            // The default keys drive the loop, so a server value whose key has no default is not
            // recorded.
            for (const auto& [key, value] : RemoteConfigValues::GetDefaults())
                RemoteConfigValues::AddActualValue(key, FetchValue(key));
            // Set after the loop, so that on the first fetch GetString turns to ActualValues only
            // when it holds an entry for each default key.
            RemoteConfigValues::FetchComplete = true;
        });
    } else if (info.lastFetchStatus == LastFetchStatus::Failure) {
        if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
            engine::Log::Info("Fetch throttled until " +
                              sdk::appservices::ConfigInfo::FormatTime(info.throttledEndTime));
        else if (info.lastFetchFailureReason == FetchFailureReason::Invalid)
            engine::Log::Info("Fetch hasn't failed yet");
        else if (info.lastFetchFailureReason == FetchFailureReason::Error)
            engine::Log::Info("Fetch failed for unknown reason");
        else
            engine::Log::Info("Unknown error");
    } else if (info.lastFetchStatus == LastFetchStatus::Pending) {
        engine::Log::Info("Latest Fetch call still pending.");
    } else {
        engine::Log::Info("Unknown Fetch Status");
    }
}

sdk::appservices::ConfigValue FirebaseRemoteConfigHandler::FetchValue(const std::string& key) {
    return RemoteConfig::GetValue(key);
}

}  // namespace Zavrin::Modules::Firebase::RemoteConfigHandler
