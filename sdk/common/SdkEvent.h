#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk::common {

// An SDK's event: listeners added from the main thread, raised on whichever thread the SDK
// raises it (see each event's comment). Invoke calls the listeners over a snapshot, in the
// order they were added; an exception from one propagates to the raiser, which logs it. A
// listener that captures an object must outlive the event's source or be removed first.
template <class... Args>
class SdkEvent {
public:
    using Listener = std::function<void(Args...)>;

    SdkEvent() = default;
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        std::lock_guard lock(mutex_);
        int id = ++nextId_;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::lock_guard lock(mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }
    std::size_t listenerCount() const {
        std::lock_guard lock(mutex_);
        return listeners_.size();
    }

    void Invoke(Args... args) const {
        std::vector<std::pair<int, Listener>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = listeners_;
        }
        for (auto& entry : snapshot) entry.second(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace sdk::common
