#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Hands work from any thread (SDK callbacks, web results, worker-task continuations) to the
// main thread, where the frame loop runs it at step 2. Work runs in the order it was posted.
class MainThreadDispatcher {
public:
    // Queues `work` for the next RunPending; callable from any thread. The dispatcher owns the
    // function until it has run (or Clear drops it); whatever it captures must stay valid that long.
    static void Post(std::function<void()> work);

    // Runs everything queued before this call, on the calling (main) thread. Work posted while it
    // runs waits for the next call, so a task that posts itself cannot starve the frame. An
    // exception from one item is logged and the next item runs. Returns how many items ran.
    // Main thread only: from another thread it logs an error and runs nothing.
    static std::size_t RunPending();

    // Drops queued work without running it (tests; also registered with engine::Statics).
    static void Clear();
    static std::size_t PendingCount();

    // True on the main thread: the one that last called SetMainThread, by default the thread that
    // started the process (static initialisation runs there, before any other thread exists).
    static bool IsMainThread();
    static void SetMainThread();
};

}  // namespace engine
