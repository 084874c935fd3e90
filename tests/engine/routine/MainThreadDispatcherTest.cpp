/*
 * Checks a queue that takes work from any thread and runs it when the main thread calls
 * RunPending. The dispatcher's state is static, so the fixture names the current thread as the
 * main one and empties the queue before each test, and empties it again afterwards.
 */
#include "engine/routine/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadDispatcher::SetMainThread();
        MainThreadDispatcher::Clear();
    }
    // Queued work may refer to a test's local variables, so leftovers must not run in a later
    // test.
    void TearDown() override { MainThreadDispatcher::Clear(); }
};

TEST_F(MainThreadDispatcherTest, WorkPostedFromAWorkerRunsOnTheNextRunPendingOnTheMainThread) {
    std::atomic<int> ranOnMain{0};
    std::atomic<int> ranElsewhere{0};
    std::thread worker([&] {
        EXPECT_FALSE(MainThreadDispatcher::IsMainThread());
        for (int i = 0; i < 3; ++i) {
            MainThreadDispatcher::Post(
                [&] { (MainThreadDispatcher::IsMainThread() ? ranOnMain : ranElsewhere)++; });
        }
    });
    // Joining first makes sure that all three posts are in the queue before anything is counted.
    worker.join();
    EXPECT_EQ(ranOnMain, 0) << "nothing runs before the frame asks";
    EXPECT_EQ(MainThreadDispatcher::RunPending(), 3u);
    EXPECT_EQ(ranOnMain, 3);
    EXPECT_EQ(ranElsewhere, 0);
}

// RunPending takes only the work queued when it starts. The first call runs 1 and 2, and the 3
// posted from inside waits for the second call, so work that keeps posting itself cannot hold up a
// frame.
TEST_F(MainThreadDispatcherTest, WorkPostedWhileRunningWaitsForTheNextFrameAndKeepsOrder) {
    std::vector<int> order;
    MainThreadDispatcher::Post([&] {
        order.push_back(1);
        MainThreadDispatcher::Post([&] { order.push_back(3); });
    });
    MainThreadDispatcher::Post([&] { order.push_back(2); });
    MainThreadDispatcher::RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    MainThreadDispatcher::RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadDispatcherTest, AThrowingItemIsLoggedAndTheRestStillRun) {
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogType type, const std::string& text) {
        if (type == LogType::Error) errors.push_back(text);
    });
    bool laterRan = false;
    MainThreadDispatcher::Post([] { throw std::runtime_error("boom"); });
    // An int is not a std::exception, so this needs a handler for any thrown type. It must be
    // logged as well, which makes two errors.
    MainThreadDispatcher::Post([] { throw 42; });
    MainThreadDispatcher::Post([&] { laterRan = true; });
    MainThreadDispatcher::RunPending();
    // The sink writes to a local vector, so it is removed before the ASSERT below, which could
    // leave the test early.
    Log::RemoveSink(sink);
    EXPECT_TRUE(laterRan);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// A call from the wrong thread returns 0 and leaves the item queued for the main thread.
TEST_F(MainThreadDispatcherTest, RunPendingOffTheMainThreadRunsNothing) {
    bool ran = false;
    MainThreadDispatcher::Post([&] { ran = true; });
    std::thread other([] { EXPECT_EQ(MainThreadDispatcher::RunPending(), 0u); });
    other.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);
}

}  // namespace
}  // namespace engine
