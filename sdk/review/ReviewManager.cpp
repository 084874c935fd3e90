/*
 * Simulates the store's two-step review flow. RequestReviewFlow issues a token, and
 * LaunchReviewFlow spends it to show the review dialog. Both return an operation at once and
 * complete it later from a worker through the shared queue, or leave it pending when the script
 * never answers. The live tokens are the state that ties the two steps together.
 */
#include "sdk/review/ReviewManager.h"

#include <atomic>
#include <mutex>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Device.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkScript.h"

namespace sdk::review {
namespace {
// The mutex guards the token counter, the live tokens and the queue; launches is atomic and is
// used without it.
struct State {
    std::mutex mutex;
    int nextToken = 0;
    std::set<int> liveTokens;
    std::atomic<int> launches{0};
    common::DeliveryQueue queue;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

ENGINE_STATICS_RESET(ReviewManager) {
    ReviewManager::Reset();
}

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ErrorUnknown:
            return "ErrorUnknown";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    return "ErrorUnknown";
}

ReviewErrorCode ReviewErrorCodeFromName(const std::string& name) {
    // Relies on InternalError being the last value and on the values being contiguous.
    for (int i = 0; i <= int(ReviewErrorCode::InternalError); ++i) {
        if (name == ReviewErrorCodeName(ReviewErrorCode(i))) return ReviewErrorCode(i);
    }
    return ReviewErrorCode::ErrorUnknown;
}

void ReviewManager::Reset() {
    std::lock_guard lock(S().mutex);
    S().nextToken = 0;
    S().liveTokens.clear();
    S().launches = 0;
    S().queue = common::DeliveryQueue();
}

int ReviewManager::launchCount() {
    return S().launches;
}

ReviewOperation ReviewManager::RequestReviewFlow() {
    common::ScriptedCall call = common::SdkScript::Call("review.requestFlow", "ErrorUnknown");
    engine::Log::Info("Review: review flow requested.");
    ReviewOperation operation;
    if (call.neverAnswers()) return operation;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    // Being offline wins over the scripted outcome: even a scripted success then ends as
    // StoreNotFound.
    if (engine::Device::IsOffline())
        error = ReviewErrorCode::StoreNotFound;
    else if (!call.succeeds())
        error = ReviewErrorCodeFromName(call.error);
    // A scripted failure whose text is "NoError" would map to success; this turns it into
    // ErrorUnknown.
    if (error == ReviewErrorCode::NoError && !call.succeeds()) error = ReviewErrorCode::ErrorUnknown;
    std::optional<ReviewInfo> info;
    common::DeliveryQueue queue;
    {
        std::lock_guard lock(S().mutex);
        if (error == ReviewErrorCode::NoError) {
            // The counter is raised before use, so the first token is 1 and a default ReviewInfo,
            // with id 0, never matches a live one.
            info = ReviewInfo{++S().nextToken};
            S().liveTokens.insert(info->id);
        }
        // Copied under the lock because Reset may replace the queue; the delivery itself then runs
        // without holding the mutex.
        queue = S().queue;
    }
    queue.Deliver(call.delay, common::DeliveryThread::Worker, [operation, error, info] {
        if (error != ReviewErrorCode::NoError) {
            engine::Log::Warning(std::string("Review: the review flow request failed: ") +
                                 ReviewErrorCodeName(error));
        }
        operation.Complete(error, info);
    });
    return operation;
}

ReviewOperation ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    ReviewOperation operation;
    bool valid;
    common::DeliveryQueue queue;
    {
        std::lock_guard lock(S().mutex);
        // Checking and spending the token is one step under the lock, so two launches with the
        // same token cannot both pass. The token is spent even when the launch then fails or never
        // answers, and a retry needs a new request.
        valid = S().liveTokens.erase(info.id) > 0;
        queue = S().queue;
    }
    if (!valid) {
        engine::Log::Warning("Review: launch refused: the review token is missing or already used.");
        // A refusal also arrives through the worker, so callers handle it the same way as other
        // results.
        queue.Deliver(0.0f, common::DeliveryThread::Worker,
                      [operation] { operation.Complete(ReviewErrorCode::InvalidRequest, std::nullopt); });
        return operation;
    }
    common::ScriptedCall call = common::SdkScript::Call("review.launchFlow", "ErrorUnknown");
    if (call.neverAnswers()) return operation;
    ReviewErrorCode error = call.succeeds() ? ReviewErrorCode::NoError : ReviewErrorCodeFromName(call.error);
    if (error == ReviewErrorCode::NoError && !call.succeeds()) error = ReviewErrorCode::ErrorUnknown;
    if (error == ReviewErrorCode::NoError) {
        // Counted at once rather than after the delay, so launchCount can rise before the
        // operation completes.
        ++S().launches;
        engine::Log::Info("Review: review flow launched; the store's review dialog shows now.");
    }
    queue.Deliver(call.delay, common::DeliveryThread::Worker, [operation, error] {
        if (error != ReviewErrorCode::NoError) {
            engine::Log::Warning(std::string("Review: the review flow failed to launch: ") +
                                 ReviewErrorCodeName(error));
        }
        operation.Complete(error, std::nullopt);
    });
    return operation;
}

}  // namespace sdk::review
