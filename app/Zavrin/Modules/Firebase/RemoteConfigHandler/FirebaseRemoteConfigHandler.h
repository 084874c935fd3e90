#pragma once
#include <string>

#include "engine/routine/TaskPool.h"
#include "sdk/appservices/ConfigValue.h"

namespace Zavrin::Modules::Firebase::RemoteConfigHandler {

// The remote-configuration fetch: defaults, a fetch that always asks the server, activation, and
// the record in RemoteConfigValues. Every SDK continuation runs on the main thread. Static.
class FirebaseRemoteConfigHandler {
public:
    // Gives the SDK RemoteConfigValues' defaults, then fetches.
    static void InitializeRemoteConfig();
    static void FetchDataAsync();
    // Logs how the fetch ended and, after a successful one, activates and records the values.
    static void FetchComplete(const engine::WorkerTask<void>& fetchTask);
    static sdk::appservices::ConfigValue FetchValue(const std::string& key);
};

}  // namespace Zavrin::Modules::Firebase::RemoteConfigHandler
