#pragma once

namespace sdk::review {

// The token a review-flow request yields; LaunchReviewFlow takes it. Valid once.
struct ReviewInfo {
    int id = 0;
};

}  // namespace sdk::review
