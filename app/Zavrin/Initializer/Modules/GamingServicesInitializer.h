#pragma once
#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Initializer::Modules {

// Starts the gaming-services SDK and waits up to TimeoutInSeconds for it; a start that fails
// leaves the module to report "Timeout" after that wait. Main thread only.
class GamingServicesInitializer : public ModuleInitializerSingleton<GamingServicesInitializer> {
public:
    // Real seconds since start when Initialize was called.
    float _startTime = 0.0f;

    void Initialize(Callback onSuccess, Callback onFailure) override;

private:
    engine::Routine WaitForServices(Callback onSuccess, Callback onFailure);
};

}  // namespace Zavrin::Initializer::Modules
