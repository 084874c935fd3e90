/*
 * Supplies the default endings of a start-up module, which do no more than log and call back, and
 * the shared clock its waits are measured with. One static flag picks the clock for all modules at
 * once.
 */
#include "app/Zavrin/Initializer/ModuleInitializer.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Initializer {

void ModuleInitializer::OnSuccess(Callback onSuccessCallback) {
    if (onSuccessCallback) onSuccessCallback();
}

void ModuleInitializer::OnFailure(const std::string& failureReason, Callback onFailureCallback) {
    engine::Log::Info(failureReason);
    if (onFailureCallback) onFailureCallback();
}

namespace {
bool& EngineClock() {
    static bool engineClock = false;
    return engineClock;
}
}  // namespace

ENGINE_STATICS_RESET(ModuleInitializer) {
    EngineClock() = false;
}

float ModuleInitializer::Now() {
    if (EngineClock()) return engine::Time::realtimeSinceStartup;
    // The origin is the first call that gets here, so that reading is close to 0. Only differences
    // between two readings mean anything.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

// Switch before a wait begins. A start time of 300 taken on one clock and a reading of 5 on the
// other give -295, which holds back a 10-second timeout.
void ModuleInitializer::UseEngineClock(bool useEngineClock) {
    EngineClock() = useEngineClock;
}

ENGINE_REFLECT(ModuleInitializer, "Zavrin.Initializer.ModuleInitializer") {
    using T = ModuleInitializer;
    type.Base<engine::Behaviour>();
    type.Field("RequiresInternet", &T::RequiresInternet);
    type.Field("RetryOnFailure", &T::RetryOnFailure);
    type.Field("IsInitialized", &T::IsInitialized);
    type.Field("TimeoutInSeconds", &T::TimeoutInSeconds);
}

}  // namespace Zavrin::Initializer
