/*
 * Checks how cancellation travels from a source to its tokens, callbacks, linked sources and
 * waiting threads. A source cancels directly or after a delay in milliseconds, and its tokens can
 * be polled, waited on or given callbacks. Several tests depend on real time, so they sleep well
 * past a deadline or poll up to a generous limit instead of expecting an exact moment.
 */
#include "engine/routine/CancellationToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(CancellationTokenTest, NoneNeverCancelsAndThrowsNothing) {
    CancellationToken none = CancellationToken::None;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    // Zero is the id for a callback that was not stored, so there is nothing to unregister later.
    EXPECT_EQ(none.Register([] {}), 0u);
}

TEST(CancellationTokenTest, CancelRunsEachCallbackOnceAndThrowsFromTheToken) {
    CancellationTokenSource source;
    auto token = source.Token();
    int calls = 0, removedCalls = 0;
    token.Register([&] { ++calls; });
    auto removed = token.Register([&] { ++removedCalls; });
    EXPECT_TRUE(token.Unregister(removed));
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    source.Cancel();
    // The second Cancel must change nothing, which is why the count below stays at 1.
    source.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removedCalls, 0);
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledError);

    // A callback registered after the fact runs at once.
    bool late = false;
    // The id is 0 here too: the callback has already run and nothing is kept.
    EXPECT_EQ(token.Register([&] { late = true; }), 0u);
    EXPECT_TRUE(late);
}

TEST(CancellationTokenTest, CancelAfterFiresFromTheTimerWithoutAnyoneReadingTheToken) {
    CancellationTokenSource source;
    // Atomic because the timer's thread may write it while this one reads it.
    std::atomic<bool> fired{false};
    source.Token().Register([&] { fired = true; });
    source.CancelAfter(20);
    // Bounds the wait, so a timer that fails to fire gives a failed check and not a hang.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!fired && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(fired);
}

// A delay of 0 cancels inside the call, with no wait for a timer. The second source starts with 10
// ms and is moved to 60 s; sleeping 50 ms shows that the first deadline no longer counts.
TEST(CancellationTokenTest, CancelAfterZeroIsSeenAtOnceAndALaterCallReplacesTheDeadline) {
    CancellationTokenSource soon;
    soon.CancelAfter(0);
    EXPECT_TRUE(soon.Token().IsCancellationRequested());

    CancellationTokenSource moved(10);
    moved.CancelAfter(60'000);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(moved.IsCancellationRequested());
}

// A deadline starting well beyond the cheap clock's window: a reader polling it sees it neither
// before the deadline nor after it, whenever the timer thread gets round to it.
TEST(CancellationTokenTest, APolledFarDeadlineIsSeenNeitherEarlyNorLate) {
    using Clock = std::chrono::steady_clock;
    CancellationTokenSource source;
    auto token = source.Token();
    // Clock readings on both sides of CancelAfter bracket the real deadline, which lies between
    // earliest and latest.
    const auto earliest = Clock::now() + 150ms;
    source.CancelAfter(150);
    const auto latest = Clock::now() + 150ms;
    const auto giveUp = latest + 5s;
    bool seen = false;
    while (!seen) {
        // Each poll is bracketed as well. A canceled reading is early only if even its later time
        // lies before earliest, and a reading of not canceled is late only if its earlier time has
        // reached latest, so a thread paused between these lines cannot cause a false failure.
        auto before = Clock::now();
        ASSERT_LT(before, giveUp);
        seen = token.IsCancellationRequested();
        auto after = Clock::now();
        if (seen)
            EXPECT_GE(after, earliest);
        else
            ASSERT_LT(before, latest) << "read as not canceled past the deadline";
    }
}

TEST(CancellationTokenTest, ALinkedTokenCancelsWhenEitherSourceCancels) {
    enum class Cancel { First, Second, Linked };
    for (Cancel which : {Cancel::First, Cancel::Second, Cancel::Linked}) {
        SCOPED_TRACE(static_cast<int>(which));
        // Fresh sources for each case, because a canceled source stays canceled.
        CancellationTokenSource a, b;
        auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
        EXPECT_FALSE(linked.IsCancellationRequested());
        if (which == Cancel::First) a.Cancel();
        if (which == Cancel::Second) b.Cancel();
        if (which == Cancel::Linked) linked.Cancel();
        EXPECT_TRUE(linked.Token().IsCancellationRequested());
        // Cancellation flows from parents to the link, never back.
        EXPECT_EQ(a.IsCancellationRequested(), which == Cancel::First);
        EXPECT_EQ(b.IsCancellationRequested(), which == Cancel::Second);
    }
}

TEST(CancellationTokenTest, LinkingToAnAlreadyCanceledTokenStartsCanceled) {
    CancellationTokenSource a;
    a.Cancel();
    // None can sit among the parents and adds nothing; the canceled one alone decides the starting
    // state.
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({CancellationToken::None, a.Token()});
    EXPECT_TRUE(linked.IsCancellationRequested());
}

// After Dispose, none of the three ways to cancel may reach the token: the pending 10 ms timer, a
// direct Cancel or the parent. The token is declared outside the block so that it outlives its
// source, and the 40 ms sleep lets the old deadline pass.
TEST(CancellationTokenTest, ADisposedSourceNoLongerCancelsAndItsTokensStayReadable) {
    CancellationTokenSource parent;
    CancellationToken token;
    {
        auto linked = CancellationTokenSource::CreateLinkedTokenSource(parent.Token());
        token = linked.Token();
        linked.CancelAfter(10);
        linked.Dispose();
        linked.Dispose();
        linked.Cancel();
    }
    parent.Cancel();
    std::this_thread::sleep_for(40ms);
    EXPECT_FALSE(token.IsCancellationRequested());
}

TEST(CancellationTokenTest, WaitForCancellationWakesOnCancelFromAnotherThread) {
    CancellationTokenSource source;
    std::thread canceler([&] {
        std::this_thread::sleep_for(20ms);
        source.Cancel();
    });
    // The limit of 10 s is only a ceiling, as the wait returns true once the other thread cancels.
    // The last check covers the other result, false when the time runs out first.
    EXPECT_TRUE(source.Token().WaitForCancellation(10s));
    canceler.join();
    EXPECT_FALSE(CancellationTokenSource().Token().WaitForCancellation(1ms));
}

}  // namespace
}  // namespace engine
