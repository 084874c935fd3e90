/*
 * Starts the gaming services and tracks how far the start has got. InitializeAsync checks the
 * environment name and the scripted answer first and throws before touching the shared state, so a
 * refused start leaves the previous state and environment in place. Otherwise it records the
 * environment, moves to Initializing and returns a task that later settles the state.
 */
#include "sdk/gaming/GamingServices.h"

#include <atomic>
#include <cctype>
#include <mutex>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "sdk/common/SdkScript.h"
#include "sdk/common/SdkTasks.h"

namespace sdk::gaming {
namespace {
// The mutex guards the environment string; the state is atomic because the delayed task sets it
// without the lock.
struct State {
    std::mutex mutex;
    std::atomic<ServicesInitializationState> state{ServicesInitializationState::Uninitialized};
    std::string environment;
};
State& S() {
    static State state;
    return state;
}
bool ValidEnvironment(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        // The cast matters: isalnum is undefined for a negative char, which non-ASCII bytes can
        // be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}
}  // namespace

ENGINE_STATICS_RESET(GamingServices) {
    GamingServices::Reset();
}

void GamingServices::Reset() {
    std::lock_guard lock(S().mutex);
    S().state = ServicesInitializationState::Uninitialized;
    S().environment.clear();
}

engine::WorkerTask<void> GamingServices::InitializeAsync(const InitializationOptions& options) {
    const std::string& environment = options.environmentName();
    if (!ValidEnvironment(environment)) {
        throw engine::Error("Gaming services: invalid environment name \"" + environment + "\".");
    }
    common::ScriptedCall call =
        common::SdkScript::Call("gaming.initialize", "Gaming services could not start.");
    if (call.result == "throw") throw engine::Error(call.error);
    {
        std::lock_guard lock(S().mutex);
        S().environment = environment;
    }
    S().state = ServicesInitializationState::Initializing;
    engine::Log::Info("Gaming services: initialising (environment " + environment + ").");
    // The state stays Initializing here, since nothing will settle it.
    if (call.neverAnswers()) return common::SdkTasks::Never<void>();
    bool fails = !call.succeeds();
    std::string error = call.error;
    return common::SdkTasks::After<void>(call.delay, [fails, error] {
        if (fails) {
            // A failed start goes back to Uninitialized before the task faults.
            S().state = ServicesInitializationState::Uninitialized;
            throw engine::Error(error);
        }
        S().state = ServicesInitializationState::Initialized;
    });
}

ServicesInitializationState GamingServices::state() {
    return S().state;
}

std::string GamingServices::environmentName() {
    std::lock_guard lock(S().mutex);
    return S().environment;
}

}  // namespace sdk::gaming
