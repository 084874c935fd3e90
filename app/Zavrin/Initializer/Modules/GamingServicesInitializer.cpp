/*
 * Starts the gaming services and turns their completion callback into the module's success or
 * failure report. The two halves meet in IsInitialized: the callback sets it, and a routine polls
 * it against a deadline counted from _startTime.
 */
#include "app/Zavrin/Initializer/Modules/GamingServicesInitializer.h"

#include <utility>

#include "app/Zavrin/Modules/GamingServices/InitGamingServices.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace Zavrin::Initializer::Modules {

void GamingServicesInitializer::Initialize(Callback onSuccess, Callback onFailure) {
    _startTime = Now();
    // The callback can fire after this component is gone, so it holds a Ref and tests it before
    // writing the flag.
    engine::Ref<GamingServicesInitializer> self(this);
    ::Zavrin::Modules::InitGamingServices::Initialize(
        [self] {
            if (self) self->IsInitialized = true;
        },
        nullptr);
    StartRoutine(WaitForServices(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine GamingServicesInitializer::WaitForServices(Callback onSuccess, Callback onFailure) {
    co_await engine::WaitUntil([this] { return IsInitialized || Now() - _startTime > TimeoutInSeconds; });
    // The flag is tested before the clock, so services that come up just as the limit passes still
    // count as a success.
    if (IsInitialized) {
        OnSuccess(std::move(onSuccess));
        engine::Log::Info("Gaming services: initialized successfully.");
        co_return;
    }
    const bool timedOut = Now() - _startTime > TimeoutInSeconds;
    OnFailure(std::string("Gaming services: ") + (timedOut ? "Timeout" : "Internal error"),
              std::move(onFailure));
}

ENGINE_REFLECT(GamingServicesInitializer, "Zavrin.Initializer.Modules.GamingServicesInitializer") {
    type.Base<ModuleInitializer>();
}

}  // namespace Zavrin::Initializer::Modules
