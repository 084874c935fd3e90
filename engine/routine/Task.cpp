/*
 * Polls suspended main-thread tasks and resumes those whose wait is over. An await in a task's
 * body hands its coroutine handle and a readiness test to Wait; RunPending later asks that test
 * and resumes, keeps or destroys the frame. The shared state outlives the frame, so Task objects
 * can still read the outcome.
 */
#include "engine/routine/Task.h"

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"

namespace engine::detail {

// Sets done before running continuations, so a ContinueWith made from inside one runs at once
// instead of joining the list. Continuations must not throw when this is reached through
// final_suspend, which is noexcept.
void MainTaskStateBase::Finish() {
    done = true;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in task: ") + e.what());
        } catch (...) {
            Log::Error("Exception in task: unknown exception");
        }
    }
    auto pending = std::move(continuations);
    continuations.clear();
    for (auto& continuation : pending) continuation();
}

bool DelayElapsed(double deadline) {
    return Time::Reached(Time::realtimeSinceStartupAsDouble, deadline);
}
double RealNow() {
    return Time::realtimeSinceStartupAsDouble;
}
// NextFrame awaited in frame 7 is ready once this returns 8.
int FrameNow() { return Time::frameCount; }

TaskScheduler& TaskScheduler::Get() {
    static TaskScheduler scheduler;
    return scheduler;
}

void TaskScheduler::Wait(std::coroutine_handle<> handle, std::function<bool()> ready, Ref<Object> owner,
                         bool hasOwner, std::shared_ptr<MainTaskStateBase> state) {
    waiting_.push_back({handle, std::move(ready), std::move(owner), hasOwner, std::move(state)});
}

void TaskScheduler::RunPending() {
    std::vector<Waiting> current;
    // Tasks that wait again while being resumed join the emptied waiting_, so they are first
    // polled on the next call and cannot disturb this loop.
    current.swap(waiting_);
    for (auto& entry : current) {
        // An empty owner alone is ambiguous; hasOwner separates a destroyed owner from a task that
        // never had one.
        if (entry.hasOwner && !entry.owner) {
            Log::Warning("A task ended because the object it belongs to was destroyed.");
            entry.handle.destroy();
            entry.state->canceled = true;
            entry.state->Finish();  // continuations learn of it now; awaiting tasks at their next poll
            continue;
        }
        bool ready = false;
        try {
            ready = entry.ready();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in task wait: ") + e.what());
            entry.state->faulted = true;
            entry.state->done = true;
            entry.handle.destroy();
            continue;
        }
        if (ready) entry.handle.resume();  // it re-registers itself or finishes and frees its frame
        else waiting_.push_back(std::move(entry));
    }
}

void TaskScheduler::Reset() {
    for (auto& entry : waiting_) {
        // Sets done directly instead of calling Finish, so no continuations run during a reset.
        entry.state->canceled = true;
        entry.state->done = true;
        entry.handle.destroy();
    }
    waiting_.clear();
}

}  // namespace engine::detail

namespace engine {
ENGINE_STATICS_RESET(TaskScheduler) { detail::TaskScheduler::Get().Reset(); }
}  // namespace engine
