#include "app/Zavrin/Initializer/ModuleInitializer.h"

#include "engine/base/Log.h"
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

float ModuleInitializer::Now() {
    return engine::Time::realtimeSinceStartup;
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
