#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "sdk/review/ReviewErrorCode.h"
#include "sdk/review/ReviewInfo.h"

namespace sdk::review {

// One asynchronous step of the review flow, completed on a worker thread. A routine can await
// it (keepWaiting). Copies share one state; thread-safe.
class ReviewOperation {
public:
    ReviewOperation();

    bool IsDone() const;
    bool keepWaiting() const { return !IsDone(); }
    // NoError until done, and after a success.
    ReviewErrorCode Error() const;
    // The review token of a successful request; empty otherwise (and for a launch).
    std::optional<ReviewInfo> GetResult() const;
    // Runs `callback` once the operation is done: on the worker that completes it, or at once
    // when it already is. Kept until then.
    void OnCompleted(std::function<void(const ReviewOperation&)> callback) const;

    // For the review manager: ends the operation.
    void Complete(ReviewErrorCode error, std::optional<ReviewInfo> result) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sdk::review
