#pragma once
#include <functional>
#include <memory>

namespace sdk::common {

// Where an SDK raises a callback.
enum class DeliveryThread {
    Worker,  // on a worker thread of engine::TaskPool, as most real SDKs do
    Main,    // posted from a worker to the main thread (MainThreadDispatcher, frame step 2)
};

// Raises one SDK object's callbacks in the order they were asked for, each after its own
// delay, never inside the call that asked. A callback waits until the ones queued before it
// have run (a main-thread one included), as a real SDK's single callback thread would. Copies
// share one queue. Thread-safe.
class DeliveryQueue {
public:
    DeliveryQueue();

    // Runs `callback` once `delaySeconds` of real time have passed and every earlier callback
    // of this queue has run. The queue owns `callback` until then; it is dropped unrun when the
    // run ends first (SdkRun). An exception from a worker callback is logged.
    void Deliver(float delaySeconds, DeliveryThread thread, std::function<void()> callback) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sdk::common
