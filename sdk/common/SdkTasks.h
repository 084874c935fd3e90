#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/routine/TaskPool.h"
#include "sdk/common/SdkRun.h"

namespace sdk::common {

// Worker tasks for the SDKs whose operations return tasks. The result is produced on a worker
// after a delay; `produce` throws engine::Error to fault the task and
// engine::OperationCanceledError to cancel it. A run that ends first cancels the task.
class SdkTasks {
public:
    template <class T>
    static engine::WorkerTask<T> After(float delaySeconds, std::function<T()> produce) {
        engine::CancellationToken token = SdkRun::Token();
        int milliseconds = int(std::lround(std::max(0.0f, delaySeconds) * 1000.0f));
        return engine::TaskPool::Delay(milliseconds, token)
            .ContinueWith([produce = std::move(produce)] { return produce(); }, token);
    }

    // A task that never ends, for an SDK that never answers.
    template <class T>
    static engine::WorkerTask<T> Never() {
        return engine::WorkerTask<T>(std::make_shared<engine::detail::TaskState<T>>());
    }
};

}  // namespace sdk::common
