/*
 * Keeps the outcome of one asynchronous step in a mutex-guarded block shared by the operation's
 * copies; Complete fills it once, and a callback runs from there or straight from OnCompleted,
 * whichever comes second.
 */
#include "sdk/review/ReviewOperation.h"

#include <mutex>
#include <vector>

namespace sdk::review {

struct ReviewOperation::Shared {
    std::mutex mutex;
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result;
    std::vector<std::function<void(const ReviewOperation&)>> callbacks;
};

ReviewOperation::ReviewOperation() : shared_(std::make_shared<Shared>()) {}

bool ReviewOperation::IsDone() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->done;
}

ReviewErrorCode ReviewOperation::Error() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->error;
}

std::optional<ReviewInfo> ReviewOperation::GetResult() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->result;
}

void ReviewOperation::OnCompleted(std::function<void(const ReviewOperation&)> callback) const {
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->done) {
            shared_->callbacks.push_back(std::move(callback));
            return;
        }
    }
    // Runs after the lock is released, because the callback may call IsDone or GetResult, which
    // lock the same non-recursive mutex.
    callback(*this);
}

void ReviewOperation::Complete(ReviewErrorCode error, std::optional<ReviewInfo> result) const {
    std::vector<std::function<void(const ReviewOperation&)>> callbacks;
    {
        std::lock_guard lock(shared_->mutex);
        // The first completion wins; a later one leaves the outcome alone and calls nothing.
        if (shared_->done) return;
        shared_->done = true;
        shared_->error = error;
        shared_->result = std::move(result);
        // Emptied under the lock that sets `done`, so a callback is either in this list or run by
        // OnCompleted, never both.
        callbacks.swap(shared_->callbacks);
    }
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace sdk::review
