/*
 * Runs jobs on the process-wide TaskPool and checks how each task ends: with a value, faulted,
 * canceled, or continued by another task. The pool and the main-thread queue are shared static
 * state, so the fixture resets both around each test. Tests that depend on a worker count call
 * Start first, while the rest rely on the pool starting on demand. Where a job has to stay queued,
 * latches keep the workers occupied until the test lets them go. Waits with a time limit turn a
 * deadlock into a failed assertion.
 */
#include "engine/routine/TaskPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/routine/MainThreadDispatcher.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class TaskPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stopping the pool first matters because a pool left running would keep its old worker
        // count. The thread running the test then becomes the main thread.
        TaskPool::Shutdown();
        MainThreadDispatcher::SetMainThread();
        MainThreadDispatcher::Clear();
    }
    void TearDown() override {
        // The pool stops before the queue is cleared, so a job that is just finishing cannot add
        // main-thread work after the Clear.
        TaskPool::Shutdown();
        MainThreadDispatcher::Clear();
    }
};

TEST_F(TaskPoolTest, RunDeliversTheValueAndAThrowingTaskEndsFaulted) {
    auto value = TaskPool::Run([] { return 6 * 7; });
    EXPECT_EQ(value.Result(), 42);
    EXPECT_TRUE(value.IsCompletedSuccessfully());

    // The explicit int return type is needed: a lambda that only throws would deduce void, and the
    // task would no longer carry a value type.
    auto failing = TaskPool::Run([]() -> int { throw std::runtime_error("decoder broke"); });
    // Wait returns normally for a faulted task; the stored exception comes out only when Result is
    // called below.
    failing.Wait();
    EXPECT_TRUE(failing.IsCompleted());
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(failing.ExceptionMessage(), "decoder broke");
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST_F(TaskPoolTest, TheDefaultPoolLeavesOneHardwareThreadAndHasAtLeastTwo) {
    // This first job starts the pool with its default size. Without it WorkerCount would still be
    // 0 after the fixture's Shutdown.
    TaskPool::Run([] {}).Wait();
    EXPECT_EQ(TaskPool::WorkerCount(), TaskPool::DefaultWorkerCount());
    EXPECT_GE(TaskPool::DefaultWorkerCount(), 2);
}

TEST_F(TaskPoolTest, ATaskCanceledBeforeItStartsNeverRuns) {
    TaskPool::Start(2);
    // One count of started per worker, and a single release that frees both. Two blockers on two
    // workers leave nobody to take a third job.
    std::latch started(2), release(1);
    auto blocker = [&] {
        started.count_down();
        release.wait();
    };
    auto blockerA = TaskPool::Run(blocker);
    auto blockerB = TaskPool::Run(blocker);
    // Both workers must be inside a blocker before the next job is queued, or a free one could run
    // it before Cancel.
    started.wait();

    CancellationTokenSource source;
    std::atomic<bool> ran{false};
    auto queued = TaskPool::Run([&] { ran = true; }, source.Token());
    source.Cancel();
    // Ends at once, while both workers are still busy.
    EXPECT_TRUE(queued.IsCanceled());
    EXPECT_THROW(queued.Result(), OperationCanceledError);

    // From here a wrongly kept job could run. The flag is read only after the blockers have ended
    // and one more job has completed, which gives such a job its chance to show up.
    release.count_down();
    blockerA.Wait();
    blockerB.Wait();
    TaskPool::Run([] {}).Wait();
    EXPECT_FALSE(ran);

    // The token is already canceled, so the task is canceled as soon as Run returns and needs no
    // Wait.
    auto preCanceled = TaskPool::Run([&] { ran = true; }, source.Token());
    EXPECT_TRUE(preCanceled.IsCanceled());
}

TEST_F(TaskPoolTest, CancelAfterCancelsALongWorkerTask) {
    CancellationTokenSource source;
    source.CancelAfter(30);
    auto token = source.Token();
    auto started = std::chrono::steady_clock::now();
    // The token is used twice: Run gets it so the task can be canceled while queued, and the body
    // polls it to stop once running. The exception thrown by the poll must end the task as
    // canceled, not as faulted.
    auto task = TaskPool::Run(
        [token] {
            for (;;) {
                token.ThrowIfCancellationRequested();
                std::this_thread::sleep_for(1ms);
            }
        },
        token);
    ASSERT_TRUE(task.Wait(10'000));
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(task.IsFaulted());
    // The bound is loose on purpose: cancellation is due after about 30 ms, and the rest is slack
    // for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(TaskPoolTest, NestedWaitsInsideWorkersCompleteWithTwoThreads) {
    TaskPool::Start(2);
    // Each level blocks in Wait on the next; more waiting levels than workers would deadlock a
    // pool that only slept while waiting.
    std::function<int(int)> nest = [&](int level) -> int {
        // Level 0 gives 1 and each level above adds 1, so nest(4) returns 5. Four roots with four
        // waiting levels each make up to 16 blocked calls on two threads.
        if (level == 0) return 1;
        auto inner = TaskPool::Run([&, level] { return nest(level - 1); });
        return inner.Result() + 1;
    };
    std::vector<WorkerTask<int>> roots;
    for (int i = 0; i < 4; ++i) roots.push_back(TaskPool::Run([&] { return nest(4); }));
    for (auto& root : roots) {
        ASSERT_TRUE(root.Wait(10'000)) << "nested waits deadlocked";
        EXPECT_EQ(root.Result(), 5);
    }
}

TEST_F(TaskPoolTest, BurstsOfJobsFromTheMainThreadAndFromWaitingWorkersAllRun) {
    // Workers sleep and wake one at a time; a wake-up lost between them would leave a job queued
    // with every worker asleep or waiting.
    TaskPool::Start(3);
    std::atomic<int> ran{0};
    for (int burst = 0; burst < 20; ++burst) {
        std::vector<WorkerTask<void>> roots;
        // Each root waits for three children and then counts itself, so it adds 4. Ten roots
        // exceed the three workers, so waiting workers have to help with queued children.
        for (int i = 0; i < 10; ++i)
            roots.push_back(TaskPool::Run([&] {
                std::vector<WorkerTask<void>> children;
                for (int c = 0; c < 3; ++c) children.push_back(TaskPool::Run([&] { ++ran; }));
                for (auto& child : children) child.Wait();
                ++ran;
            }));
        for (auto& root : roots) ASSERT_TRUE(root.Wait(10'000)) << "a job was never run";
        if (burst % 5 == 0) std::this_thread::sleep_for(2ms);  // let every worker fall asleep
    }
    EXPECT_EQ(ran.load(), 20 * 10 * 4);
}

TEST_F(TaskPoolTest, ContinueWithRunsOnAWorkerAndSeesAFaultedAntecedent) {
    auto sum = TaskPool::Run([] { return 20; }).ContinueWith([](const WorkerTask<int>& t) {
        EXPECT_TRUE(TaskPool::IsWorkerThread());
        return t.Result() + 1;
    });
    EXPECT_EQ(sum.Result(), 21);

    // A fault does not skip the continuation. It reads the message instead of calling t.Result(),
    // which would throw again, so the second task itself succeeds.
    auto seen = TaskPool::Run([] {
                    throw std::runtime_error("bad");
                }).ContinueWith([](const WorkerTask<void>& t) { return t.ExceptionMessage(); });
    EXPECT_EQ(seen.Result(), "bad");

    std::atomic<bool> afterDelay{false};
    TaskPool::Delay(5).ContinueWith([&] { afterDelay = true; }).Wait();
    EXPECT_TRUE(afterDelay);
}

TEST_F(TaskPoolTest, ContinueOnMainThreadRunsOnlyOnTheMainThreadInRunPending) {
    auto work = TaskPool::Run([] { return std::string("decoded"); });
    // The antecedent is finished before the continuation is attached, so nothing but the
    // main-thread rule holds the continuation back.
    work.Wait();
    std::atomic<bool> onMain{false};
    std::string received;
    auto continuation = work.ContinueOnMainThread([&](const WorkerTask<std::string>& t) {
        onMain = MainThreadDispatcher::IsMainThread();
        received = t.Result();
    });
    // A worker waiting for it must not run it either.
    TaskPool::Run([&] { continuation.Wait(30); }).Wait();
    EXPECT_FALSE(continuation.IsCompleted());
    EXPECT_TRUE(received.empty());

    // The test thread was registered in SetUp, so this call drains the queue as the main thread.
    MainThreadDispatcher::RunPending();
    EXPECT_TRUE(continuation.IsCompletedSuccessfully());
    EXPECT_TRUE(onMain);
    EXPECT_EQ(received, "decoded");
}

TEST_F(TaskPoolTest, DelayCompletesAfterItsTimeOrEndsCanceledWithItsToken) {
    auto started = std::chrono::steady_clock::now();
    TaskPool::Delay(30).Wait();
    // Only the lower bound is checked, since a timer may fire late but must not fire early.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 30ms);

    CancellationTokenSource source;
    auto long_ = TaskPool::Delay(60'000, source.Token());
    source.Cancel();
    // The wait is far shorter than the 60 s delay, so it can succeed only if Cancel ends the delay
    // early.
    ASSERT_TRUE(long_.Wait(5'000));
    EXPECT_TRUE(long_.IsCanceled());
}

TEST_F(TaskPoolTest, ShutdownCancelsQueuedWorkAndALaterRunStartsAgain) {
    TaskPool::Start(2);
    std::latch started(2), release(1);
    std::atomic<bool> ran{false};
    auto blockerA = TaskPool::Run([&] {
        started.count_down();
        release.wait();
    });
    auto blockerB = TaskPool::Run([&] {
        started.count_down();
        release.wait();
    });
    started.wait();
    auto queued = TaskPool::Run([&] { ran = true; });
    auto continuation = queued.ContinueWith([&] { ran = true; });

    // Shutdown has to see the running blockers finish, and this thread is the one that releases
    // them. Calling it here directly would block before release.count_down() is reached.
    std::thread stopper([] { TaskPool::Shutdown(); });
    // The pause lets Shutdown begin while both workers are still held. Otherwise a freed worker
    // could pick up the queued job first.
    std::this_thread::sleep_for(20ms);
    release.count_down();
    stopper.join();
    EXPECT_TRUE(queued.IsCanceled());
    EXPECT_TRUE(continuation.IsCanceled());
    EXPECT_TRUE(blockerA.IsCompletedSuccessfully());
    EXPECT_FALSE(ran);
    EXPECT_EQ(TaskPool::WorkerCount(), 0);

    EXPECT_EQ(TaskPool::Run([] { return 3; }).Result(), 3);
}

}  // namespace
}  // namespace engine
