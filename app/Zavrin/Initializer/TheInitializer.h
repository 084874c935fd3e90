#pragma once
#include <deque>
#include <vector>

#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Initializer {

// The start-up runner: a persistent component that runs its modules one at a time, in the order
// scene data lists them. A failed module with retry on goes back to the end of the queue; a
// module that needs the internet while offline is parked until a later check (every
// INTERNET_CHECK_TIME seconds) finds a connection. The runner has no time-out of its own. Main
// thread only.
class TheInitializer : public NEL::GameUtils::SingletonComponent<TheInitializer> {
public:
    static constexpr float INTERNET_CHECK_TIME = 30.0f;

    // The modules in run order (scene data). A destroyed module is skipped.
    std::vector<engine::Ref<ModuleInitializer>> _moduleInitializers;
    std::deque<engine::Ref<ModuleInitializer>> _moduleInitializerQueue;
    std::deque<engine::Ref<ModuleInitializer>> _noInternetModuleQueue;
    // Real seconds since start of the start or of the last connectivity check.
    float _startTime = 0.0f;

    // Queues every module, notes the time and starts a run.
    void Start() override;
    // The parked-module check.
    void Update() override;

protected:
    // The singleton creation step, then survives scene changes.
    void OnCreate() override;

private:
    // Takes modules from the shared queue until it is empty; each run waits for its own module.
    engine::Routine Run();
};

}  // namespace Zavrin::Initializer
