#pragma once
#include <memory>

#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Initializer::Modules {

// Starts the app-services SDK: after its dependency check finds it available, turns analytics
// and fatal crash reports on, sends the queued analytics events, starts the remote-configuration
// fetch and waits up to 3 s for it before it reports. IsInitialized is the flag analytics reads.
// After TimeoutInSeconds without a dependency answer it reports "Timeout"; a later "available"
// answer still starts the services but reports to nobody. Main thread only.
class FirebaseModuleInitializer : public ModuleInitializerSingleton<FirebaseModuleInitializer> {
public:
    static constexpr float REMOTE_CONFIG_WAIT = 3.0f;  // seconds

    void Initialize(Callback onSuccess, Callback onFailure) override;
    void OnSuccess(Callback onSuccessCallback) override;

private:
    // One Initialize call: whether the dependency check has answered and whether it reported.
    struct Call {
        bool answered = false;
        bool reported = false;
    };
    engine::Routine WaitForDependencies(std::shared_ptr<Call> call, Callback onFailure);
    engine::Routine WaitForRemoteConfig(Callback onSuccessCallback);
    void OnDependencyStatus(std::shared_ptr<Call> call, bool available, const std::string& statusName,
                            Callback onSuccess, Callback onFailure);
};

}  // namespace Zavrin::Initializer::Modules
