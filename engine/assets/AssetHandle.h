#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace detail {
// The shared state of one catalogue load: completion, the loaded assets (kept alive while the
// load is held), and the callbacks to run when it completes.
struct AssetLoadState {
    bool done = false;
    bool released = false;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::string error;
    std::vector<std::shared_ptr<Object>> keepAlive;
    std::vector<Object*> results;
    std::vector<std::function<void()>> completed;
    int referenceCount = 1;
    void Complete();
};
}  // namespace detail

// The handle of an asynchronous catalogue load. It completes on a later frame, never inside
// the call that started it; routines may wait on it. `Result()` is nullptr until then, and
// after a failure. Released handles are no longer valid and their assets may be gone.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::AssetLoadState> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ && !state_->released; }
    bool IsDone() const { return state_ && state_->done; }
    bool keepWaiting() const { return state_ && !state_->done && !state_->released; }
    AsyncOperationStatus Status() const { return state_ ? state_->status : AsyncOperationStatus::None; }
    const std::string& error() const {
        static const std::string none;
        return state_ ? state_->error : none;
    }
    // The first loaded asset (for single loads), or nullptr.
    T* Result() const {
        if (!IsValid() || state_->results.empty()) return nullptr;
        return dynamic_cast<T*>(state_->results.front());
    }
    std::vector<T*> Results() const {
        std::vector<T*> out;
        if (!IsValid()) return out;
        for (Object* object : state_->results) out.push_back(dynamic_cast<T*>(object));
        return out;
    }
    // Runs on the main thread when the load completes (at once when it already has).
    void OnCompleted(std::function<void(const AssetHandle<T>&)> callback) const {
        if (!state_) return;
        if (state_->done) {
            callback(*this);
            return;
        }
        // The state holds its callbacks: they must not hold the state back.
        std::weak_ptr<detail::AssetLoadState> weak = state_;
        state_->completed.push_back([callback, weak] {
            if (auto state = weak.lock()) callback(AssetHandle<T>(state));
        });
    }
    const std::shared_ptr<detail::AssetLoadState>& state() const { return state_; }

private:
    std::shared_ptr<detail::AssetLoadState> state_;
};

}  // namespace engine
