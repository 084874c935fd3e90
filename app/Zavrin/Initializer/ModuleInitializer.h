#pragma once
#include <string>

#include "app/Zavrin/Initializer/IModuleInitializer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zavrin::Initializer {

// Base of every start-up module. The runner (TheInitializer) calls Initialize and waits for one
// of the two callbacks; the module bounds its own waits. Main thread only.
class ModuleInitializer : public engine::Behaviour, public IModuleInitializer {
public:
    // Run only while the connectivity flag is on; otherwise the runner parks the module.
    bool RequiresInternet = false;
    // A failed run puts the module back at the end of the runner's queue.
    bool RetryOnFailure = true;
    // The module's service is up; the modules set it.
    bool IsInitialized = false;
    // Seconds (real time since start) a module waits for its service before it reports "Timeout".
    float TimeoutInSeconds = 10.0f;

    // Invokes the callback when it is set; modules override it to finish their work first.
    virtual void OnSuccess(Callback onSuccessCallback);
    // Writes the reason to the log, then invokes the callback when it is set; modules override
    // it to prefix the reason.
    virtual void OnFailure(const std::string& failureReason, Callback onFailureCallback);

    // The clock the modules and the runner measure their waits with: seconds of wall-clock time
    // since start, since the services they wait for answer in real time (a headless run's
    // frames go much faster than that). UseEngineClock switches to the engine's unscaled clock,
    // for tests that step time; a statics reset switches back.
    static float Now();
    static void UseEngineClock(bool useEngineClock);
};

// A module reachable by its type: Instance is set when the component is created and cleared when
// it is destroyed; no duplicate check, so the last one created wins.
template <class T>
class ModuleInitializerSingleton : public ModuleInitializer {
public:
    static T* Instance() { return instance_.get(); }

    void Awake() override { OnCreate(); }
    void OnDestroy() override { OnRelease(); }

protected:
    virtual void OnCreate() { instance_ = engine::Ref<T>(static_cast<T*>(this)); }
    // Leaves a newer live module reachable.
    virtual void OnRelease() {
        if (instance_.get() == this) instance_.Reset();
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Zavrin::Initializer
