#pragma once
#include "engine/routine/TaskPool.h"
#include "sdk/gaming/InitializationOptions.h"

namespace sdk::gaming {

enum class ServicesInitializationState { Uninitialized, Initializing, Initialized };

// The gaming-services SDK.
class GamingServices {
public:
    // Starts the services; the task ends on a worker once "gaming.initialize" answers: done,
    // faulted with the failure text, or never for "never". "throw" (and an environment name
    // that is empty or not letters, digits, '-' and '_') throws engine::Error at once instead.
    static engine::WorkerTask<void> InitializeAsync(const InitializationOptions& options);
    static ServicesInitializationState state();
    // The environment of the last start.
    static std::string environmentName();
    static void Reset();
};

}  // namespace sdk::gaming
