/*
 * Checks how starting the gaming services changes their state and how failures reach the caller,
 * as a faulted task or an exception thrown by the call itself. Results arrive only while frames of
 * a test World run, so each test starts a task and then pumps frames with FrameUntil. A text
 * loaded into SdkScript picks the outcomes.
 */
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "sdk/common/SdkScript.h"
#include "sdk/gaming/GamingServices.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using namespace sdk::gaming;
using sdk::common::SdkScript;
using sdk::testing::FrameUntil;
using sdk::testing::ThreadSeen;

TEST(GamingServices, InitialisationEndsOnAWorkerAndTheAppHopsToTheMainThread) {
    engine::testing::World world;
    auto task = GamingServices::InitializeAsync(InitializationOptions().SetEnvironmentName("production"));
    EXPECT_EQ(GamingServices::state(), ServicesInitializationState::Initializing);
    ThreadSeen worker, main;
    task.ContinueWith([&] { worker.Record(); });
    auto done = task.ContinueOnMainThread([&] { main.Record(); });
    ASSERT_TRUE(FrameUntil(world, [&] { return done.IsCompleted(); }));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(worker.onWorker);
    EXPECT_TRUE(main.onMain);
    EXPECT_EQ(GamingServices::state(), ServicesInitializationState::Initialized);
    EXPECT_EQ(GamingServices::environmentName(), "production");
}

TEST(GamingServices, FailuresFaultTheTaskOrThrowAtOnce) {
    engine::testing::World world;
    // The outcomes are used in call order: the first call faults its task, the second throws at
    // once and the last never finishes.
    SdkScript::LoadFromText(
        R"({"gaming": {"initialize": {"result": ["failure", "throw", "never"], "error": "No project."}}})");
    auto failed = GamingServices::InitializeAsync(InitializationOptions());
    ASSERT_TRUE(FrameUntil(world, [&] { return failed.IsCompleted(); }));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(failed.ExceptionMessage(), "No project.");
    EXPECT_EQ(GamingServices::state(), ServicesInitializationState::Uninitialized);

    EXPECT_THROW(GamingServices::InitializeAsync(InitializationOptions()), engine::Error);
    // An empty name, or one with a space in it, throws from the call itself, so there is no task
    // to wait for.
    EXPECT_THROW(GamingServices::InitializeAsync(InitializationOptions().SetEnvironmentName("")),
                 engine::Error);
    EXPECT_THROW(GamingServices::InitializeAsync(InitializationOptions().SetEnvironmentName("pro duction")),
                 engine::Error);

    auto never = GamingServices::InitializeAsync(InitializationOptions());
    // "Never" can only be tested for a bounded time, here 0.05 of frames.
    sdk::testing::FrameFor(world, 0.05);
    EXPECT_FALSE(never.IsCompleted());
}

}  // namespace
