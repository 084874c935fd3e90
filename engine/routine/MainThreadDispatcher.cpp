#include "engine/routine/MainThreadDispatcher.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace engine {
namespace {
struct DispatcherState {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    std::thread::id mainThread = std::this_thread::get_id();
};
DispatcherState& State() {
    static DispatcherState state;
    return state;
}
// Touch the state during static initialisation so the default main thread is the process's
// first thread, whichever thread calls the dispatcher first later.
const bool stateCreated = (State(), true);
}  // namespace

ENGINE_STATICS_RESET(MainThreadDispatcher) {
    MainThreadDispatcher::Clear();
}

void MainThreadDispatcher::Post(std::function<void()> work) {
    if (!work) return;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.queue.push_back(std::move(work));
}

std::size_t MainThreadDispatcher::RunPending() {
    if (!IsMainThread()) {
        Log::Error("MainThreadDispatcher::RunPending called off the main thread; nothing ran");
        return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        batch.swap(state.queue);
    }
    std::size_t ran = 0;
    for (auto& work : batch) {
        ++ran;
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("Unknown exception in a main-thread task");
        }
        // Release captures now, on the main thread, rather than when the whole batch ends.
        work = nullptr;
    }
    return ran;
}

void MainThreadDispatcher::Clear() {
    std::deque<std::function<void()>> dropped;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        dropped.swap(state.queue);
    }
    // Destroyed outside the lock: a capture's destructor may post.
}

std::size_t MainThreadDispatcher::PendingCount() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.queue.size();
}

bool MainThreadDispatcher::IsMainThread() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.mainThread == std::this_thread::get_id();
}

void MainThreadDispatcher::SetMainThread() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.mainThread = std::this_thread::get_id();
}

}  // namespace engine
