#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/TaskPool.h"
#include "sdk/appservices/ConfigInfo.h"
#include "sdk/appservices/ConfigValue.h"

namespace sdk::appservices {

// Remote configuration: the app's defaults, values fetched from the "server" (the script's
// "appservices.remoteConfig.values"), and the activated set that GetValue reads. Its tasks end
// on worker threads; continue on the main thread with ContinueOnMainThread. Thread-safe.
class RemoteConfig {
public:
    // Replaces the defaults, in order; the task ends once they are in place.
    static engine::WorkerTask<void> SetDefaultsAsync(
        std::vector<std::pair<std::string, std::string>> defaults);

    // Fetches the server's values into a pending set. "appservices.remoteConfig.fetch" answers:
    // "success"; "failure" (faulted, reason Error); "throttled" (faulted, reason Throttled,
    // until "throttleSeconds" from now, default 3600); "canceled"; "never" (status stays
    // Pending). A fetch sooner than "minimumFetchInterval" seconds after the last successful
    // one is throttled until that interval ends. Within `cacheExpiration` of the last
    // successful fetch the cached values are kept and the task succeeds at once.
    static engine::WorkerTask<void> FetchAsync(std::chrono::seconds cacheExpiration = std::chrono::hours(12));
    // Makes the pending fetched values the active ones; the task's value says whether any were
    // pending.
    static engine::WorkerTask<bool> ActivateAsync();

    static ConfigInfo Info();
    // The active fetched value, else the default, else an empty static value.
    static ConfigValue GetValue(const std::string& key);
    // Keys of the defaults and of the active values, defaults first.
    static std::vector<std::string> Keys();

    // Forgets everything (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace sdk::appservices
