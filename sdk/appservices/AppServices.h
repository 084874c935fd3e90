#pragma once
#include "engine/routine/TaskPool.h"
#include "sdk/appservices/DependencyStatus.h"

namespace sdk::appservices {

// The app-services SDK's start: a dependency check before analytics, crash reporting and
// remote configuration may be used.
class AppServices {
public:
    // Ends on a worker after "appservices.dependencies" answers, with its "status" (a
    // DependencyStatus name, default "Available"); a scripted failure faults the task with its
    // text, "never" leaves it running. Continue on the main thread with ContinueOnMainThread.
    static engine::WorkerTask<DependencyStatus> CheckAndFixDependenciesAsync();
};

}  // namespace sdk::appservices
