#pragma once
#include "sdk/review/ReviewOperation.h"

namespace sdk::review {

// The store's in-app review flow: request a flow, then launch it with the token. Requests and
// launches are logged ("Review: ..."); the app learns nothing about what the user wrote.
class ReviewManager {
public:
    // Done on a worker once "review.requestFlow" answers; a failure carries the code named by
    // its "error" (default ErrorUnknown) and no token.
    ReviewOperation RequestReviewFlow();
    // Done once "review.launchFlow" answers; a token that is missing or already used fails with
    // InvalidRequest at once.
    ReviewOperation LaunchReviewFlow(const ReviewInfo& info);

    // How many flows were launched in this run (tests).
    static int launchCount();
    static void Reset();
};

}  // namespace sdk::review
