#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/TaskPool.h"
#include "engine/testing/World.h"

namespace sdk::testing {

// Runs frames until `done` holds or `seconds` of real time pass: the stand-ins answer from
// worker threads on real time. Returns whether `done` held.
inline bool FrameUntil(engine::testing::World& world, const std::function<bool()>& done,
                       double seconds = 5.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        world.Frame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Runs frames for `seconds` of real time (to show that something does not happen).
inline void FrameFor(engine::testing::World& world, double seconds) {
    FrameUntil(
        world, [] { return false; }, seconds);
}

// Where a callback ran.
struct ThreadSeen {
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    std::atomic<bool> onWorker{false};

    void Record() {
        onMain = engine::MainThreadDispatcher::IsMainThread();
        onWorker = engine::TaskPool::IsWorkerThread();
        ++calls;
    }
};

}  // namespace sdk::testing
