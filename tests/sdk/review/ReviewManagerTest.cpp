/*
 * Runs the in-app review flow in its two steps, a request that yields a token and a launch that
 * spends it. The first test drives both from a routine as an app would, and the second holds the
 * operations directly and waits for IsDone. Both need frames of the test World to make progress.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "sdk/common/SdkScript.h"
#include "sdk/review/ReviewManager.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using namespace sdk::review;
using sdk::common::SdkScript;
using sdk::testing::FrameUntil;

// The app's review routine: request, then launch with the token.
class ReviewFlow : public engine::Behaviour {
public:
    // The manager and both operations are locals of the coroutine, so they stay alive across each
    // co_await. Both ways out set finished, which the test waits for.
    engine::Routine Run() {
        ReviewManager manager;
        ReviewOperation request = manager.RequestReviewFlow();
        co_await request;
        requestError = request.Error();
        // Launching dereferences the result, so the routine must stop here when there is no token.
        if (requestError != ReviewErrorCode::NoError || !request.GetResult()) {
            finished = true;
            co_return;
        }
        ReviewOperation launch = manager.LaunchReviewFlow(*request.GetResult());
        co_await launch;
        launchError = launch.Error();
        finished = true;
    }
    bool finished = false;
    // Both codes start as ErrorUnknown, so a NoError seen later must have been set by the routine.
    ReviewErrorCode requestError = ReviewErrorCode::ErrorUnknown;
    ReviewErrorCode launchError = ReviewErrorCode::ErrorUnknown;
};

TEST(Review, ARoutineRequestsThenLaunchesTheFlowAndTheLogRecordsBoth) {
    engine::testing::World world;
    auto& flow = world.Create("Hub").AddComponent<ReviewFlow>();
    flow.StartRoutine(flow.Run());
    ASSERT_TRUE(FrameUntil(world, [&] { return flow.finished; }));
    EXPECT_EQ(flow.requestError, ReviewErrorCode::NoError);
    EXPECT_EQ(flow.launchError, ReviewErrorCode::NoError);
    EXPECT_TRUE(world.LogContains("Review: review flow requested."));
    EXPECT_TRUE(world.LogContains("Review: review flow launched"));
    EXPECT_EQ(ReviewManager::launchCount(), 1);
}

TEST(Review, ErrorsCarryTheirCodeAndATokenWorksOnce) {
    engine::testing::World world;
    // The first request fails with StoreNotFound and the second succeeds.
    SdkScript::LoadFromText(
        R"({"review": {"requestFlow": {"result": ["failure", "success"], "error": "StoreNotFound"}}})");
    ReviewManager manager;
    auto failed = manager.RequestReviewFlow();
    ASSERT_TRUE(FrameUntil(world, [&] { return failed.IsDone(); }));
    EXPECT_EQ(failed.Error(), ReviewErrorCode::StoreNotFound);
    EXPECT_FALSE(failed.GetResult());

    auto request = manager.RequestReviewFlow();
    ASSERT_TRUE(FrameUntil(world, [&] { return request.IsDone(); }));
    ASSERT_TRUE(request.GetResult());
    auto first = manager.LaunchReviewFlow(*request.GetResult());
    // This reuses the token before the first launch has been waited for, and is still refused with
    // InvalidRequest.
    auto second = manager.LaunchReviewFlow(*request.GetResult());
    ASSERT_TRUE(FrameUntil(world, [&] { return first.IsDone() && second.IsDone(); }));
    EXPECT_EQ(first.Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(second.Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_STREQ(ReviewErrorCodeName(second.Error()), "InvalidRequest");
}

}  // namespace
