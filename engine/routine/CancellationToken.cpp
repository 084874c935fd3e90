/*
 * Holds the cancel state that a source shares with its tokens, and the one timer thread behind
 * timed cancels. A state is canceled by an explicit call or by a passed deadline, which is acted
 * on by whoever notices it first, a reader or the timer. Both routes end in
 * CancellationState::Cancel, which sets the flag once, wakes waiters and runs the callbacks on the
 * calling thread. Timer entries and callbacks registered with parent tokens hold weak pointers, so
 * neither keeps a state alive.
 */
#include "engine/routine/CancellationToken.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <map>
#include <mutex>
#include <queue>
#include <thread>

#include "engine/base/Log.h"

namespace engine {

namespace detail {

using Clock = std::chrono::steady_clock;

// As the largest tick count, this also drops out of the std::min in WaitForCancellation without a
// special case.
constexpr Clock::rep NO_DEADLINE = Clock::time_point::max().time_since_epoch().count();

namespace {
// Work may check a token once per item, so a deadline far off must not cost a precise clock read
// per check. The kernel keeps a tick-granular copy of the steady clock that is far cheaper to
// read; it never runs ahead of the precise clock and lags it by about a tick. Only reads within
// COARSE_WINDOW of the deadline pay for the precise clock, so none sees the cancel late.
#if defined(__linux__) && defined(CLOCK_MONOTONIC_COARSE)
constexpr auto COARSE_WINDOW = std::chrono::milliseconds(50);

Clock::rep CoarseNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(now.tv_sec) +
                                                       std::chrono::nanoseconds(now.tv_nsec))
        .count();
}

// Whether the coarse clock is the steady clock's own (the same epoch, a lag under a tick or so);
// otherwise every check reads the precise clock.
bool CoarseClockUsable() {
    // Probed once, on first use, and kept for the life of the process.
    static const bool usable = [] {
        timespec resolution{};
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) != 0 || resolution.tv_sec != 0) return false;
        // The coarse clock is read first, so on a shared epoch it cannot exceed the precise
        // reading taken after it.
        auto coarse = CoarseNow();
        auto precise = Clock::now().time_since_epoch().count();
        // Half the window (25 ms) is the largest lag accepted, which leaves the other half as
        // margin.
        auto lag = std::chrono::duration_cast<Clock::duration>(COARSE_WINDOW / 2).count();
        return coarse <= precise && precise - coarse < lag;
    }();
    return usable;
}

// True when `deadline` is certainly still ahead, judged by the coarse clock alone.
bool SurelyAhead(Clock::rep deadline) {
    constexpr auto window = std::chrono::duration_cast<Clock::duration>(COARSE_WINDOW).count();
    // With a deadline at 1000 ms, a coarse reading of 949 settles the check, while 950 or later
    // falls through to the precise clock.
    return CoarseClockUsable() && deadline - window > CoarseNow();
}
#else
bool SurelyAhead(Clock::rep) {
    return false;
}
#endif
}  // namespace

// The mutex guards callbacks, nextId and the change of `canceled` to true. The flag and the
// deadline are atomic so that polling takes no lock.
struct CancellationState {
    std::mutex mutex;
    std::condition_variable canceledChanged;
    std::atomic<bool> canceled{false};
    // Steady-clock ticks of the CancelAfter deadline; max means none.
    std::atomic<Clock::rep> deadline{NO_DEADLINE};
    // Ordered by id, so callbacks run in the order they were registered.
    std::map<std::uint64_t, std::function<void()>> callbacks;
    // Starts at 1 because Register returns 0 for "nothing kept".
    std::uint64_t nextId = 1;

    bool DeadlinePassed() const {
        auto ticks = deadline.load();
        if (ticks == NO_DEADLINE || SurelyAhead(ticks)) return false;
        return Clock::now().time_since_epoch().count() >= ticks;
    }

    bool IsCanceled() {
        if (canceled.load()) return true;
        // The first reader past the deadline does the cancel itself, so the callbacks may run on
        // that reader's thread. Do not call this with the mutex held, since Cancel locks it.
        if (DeadlinePassed()) {
            Cancel();
            return true;
        }
        return false;
    }

    void Cancel() {
        std::map<std::uint64_t, std::function<void()>> toRun;
        {
            std::lock_guard lock(mutex);
            // Tested under the lock so that only one of several racing callers goes on. The others
            // return at once, perhaps before the callbacks have finished.
            if (canceled.load()) return;
            canceled = true;
            // Taking the callbacks out lets them run without the lock, so a callback may itself
            // use Register or Unregister on this state.
            toRun.swap(callbacks);
        }
        canceledChanged.notify_all();
        for (auto& [id, callback] : toRun) {
            try {
                callback();
            } catch (const std::exception& e) {
                Log::Error(e.what());
            } catch (...) {
                Log::Error("Unknown exception in a cancellation callback");
            }
        }
    }
};

namespace {
// One thread for every timed cancel and delay, started on first use.
class Timer {
public:
    ~Timer() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so that Loop cannot miss it between its test and its wait.
            // Entries not yet due are dropped, while work already running is waited for by the
            // join.
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Add(Clock::time_point when, std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            entries_.push(Entry{when, sequence_++, std::move(work)});
            // Started under the lock, so two first callers cannot both create the thread.
            if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        }
        // Wakes Loop even while it sleeps on a later entry, since the new one may be due sooner.
        changed_.notify_all();
    }

private:
    struct Entry {
        Clock::time_point when;
        std::uint64_t sequence;
        std::function<void()> work;
        bool operator>(const Entry& other) const {
            // With std::greater this makes the queue yield the earliest entry first, and entries
            // due at the same time run in the order they were added.
            return when != other.when ? when > other.when : sequence > other.sequence;
        }
    };

    void Loop() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (entries_.empty()) {
                changed_.wait(lock);
                continue;
            }
            auto when = entries_.top().when;
            if (Clock::now() < when) {
                // The wait can end early because of Add, shutdown or a spurious wakeup, so the
                // loop starts over and reads the top entry again.
                changed_.wait_until(lock, when);
                continue;
            }
            // top() is const, and the cast allows a move instead of a copy. The ordering uses only
            // `when` and `sequence`, so emptying `work` does not disturb the heap before pop.
            auto work = std::move(const_cast<Entry&>(entries_.top()).work);
            entries_.pop();
            // Work runs unlocked so that it can add further timers.
            lock.unlock();
            try {
                work();
            } catch (const std::exception& e) {
                Log::Error(e.what());
            } catch (...) {
                Log::Error("Unknown exception in a timer callback");
            }
            // Captures are destroyed before the lock is taken again, because a destructor that
            // calls Add would deadlock.
            work = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> entries_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

Timer& SharedTimer() {
    static Timer timer;
    return timer;
}
}  // namespace

void RunAfter(std::chrono::milliseconds delay, std::function<void()> work) {
    SharedTimer().Add(Clock::now() + delay, std::move(work));
}

}  // namespace detail

// CancellationToken

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledError();
}

std::uint64_t CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return 0;
    // Checked before locking because IsCanceled may itself cancel and take the mutex. It also
    // makes a passed deadline count as canceled here.
    if (!state_->IsCanceled()) {
        std::lock_guard lock(state_->mutex);
        // Tested again under the lock: a Cancel since the first check has already taken the
        // callbacks, and one added now would never run.
        if (!state_->canceled.load()) {
            auto id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    // Runs without the lock, and an exception from it reaches the caller instead of being logged.
    callback();
    return 0;
}

bool CancellationToken::Unregister(std::uint64_t id) const {
    if (!state_ || id == 0) return false;
    std::lock_guard lock(state_->mutex);
    // False also when Cancel has taken the callback but not yet run it, so false does not mean
    // that it has finished.
    return state_->callbacks.erase(id) > 0;
}

bool CancellationToken::WaitForCancellation(std::chrono::milliseconds timeout) const {
    if (!state_) {
        std::this_thread::sleep_for(timeout);
        return false;
    }
    auto until = detail::Clock::now() + timeout;
    std::unique_lock lock(state_->mutex);
    // The deadline is read again on each pass because CancelAfter can move it during the wait.
    // With a 500 ms timeout and a deadline 200 ms away, the loop ends at 200 ms and the final
    // IsCanceled does the cancel.
    while (!state_->canceled.load()) {
        // Wake at the CancelAfter deadline too, in case the timer thread is late.
        auto deadline = detail::Clock::time_point(detail::Clock::duration(state_->deadline.load()));
        auto wakeAt = std::min(until, deadline);
        if (detail::Clock::now() >= wakeAt) break;
        state_->canceledChanged.wait_until(lock, wakeAt);
    }
    // Must be released first, since IsCanceled may lock the same mutex.
    lock.unlock();
    return state_->IsCanceled();
}

// CancellationTokenSource

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(int millisecondsDelay) : CancellationTokenSource() {
    CancelAfter(millisecondsDelay);
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : state_(std::move(other.state_)), links_(std::move(other.links_)), disposed_(other.disposed_) {
    other.links_.clear();
    // The moved-from source counts as disposed, so its destructor and later calls on it do
    // nothing.
    other.disposed_ = true;
}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        // Unregisters the old links from their parents before they are overwritten.
        Dispose();
        state_ = std::move(other.state_);
        links_ = std::move(other.links_);
        disposed_ = other.disposed_;
        other.links_.clear();
        other.disposed_ = true;
    }
    return *this;
}

CancellationTokenSource::~CancellationTokenSource() {
    Dispose();
}

void CancellationTokenSource::Cancel() {
    if (disposed_ || !state_) return;
    state_->Cancel();
}

void CancellationTokenSource::CancelAfter(int milliseconds) {
    if (disposed_ || !state_ || state_->canceled.load()) return;
    if (milliseconds < 0) {
        state_->deadline = detail::NO_DEADLINE;
        return;
    }
    auto when = detail::Clock::now() + std::chrono::milliseconds(milliseconds);
    state_->deadline = when.time_since_epoch().count();
    // Lets blocked waiters work out their wake time again from the new deadline.
    state_->canceledChanged.notify_all();
    std::weak_ptr<detail::CancellationState> weak = state_;
    detail::RunAfter(std::chrono::milliseconds(milliseconds), [weak] {
        // A replaced or cleared deadline leaves this entry stale; IsCanceled re-checks it.
        if (auto state = weak.lock()) state->IsCanceled();
    });
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_ && state_->IsCanceled();
}

CancellationToken CancellationTokenSource::Token() const {
    return CancellationToken(state_);
}

void CancellationTokenSource::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Unlink();
    // Only the timer's claim goes: a pending CancelAfter no longer fires.
    if (state_ && !state_->canceled.load()) state_->deadline = detail::NO_DEADLINE;
}

void CancellationTokenSource::Unlink() {
    for (auto& link : links_) link.parent.Unregister(link.registration);
    links_.clear();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource source;
    // Callbacks refer to the state, not to the source object, so they stay valid when the source
    // is moved.
    std::weak_ptr<detail::CancellationState> weak = source.state_;
    for (const auto& token : tokens) {
        if (!token.CanBeCanceled()) continue;
        auto id = token.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        });
        // An id of 0 means this parent was already canceled and the callback has just canceled the
        // new source, so there is nothing to unlink and the loop stops below.
        if (id != 0) source.links_.push_back(Link{token, id});
        if (source.state_->canceled.load()) break;
    }
    return source;
}

}  // namespace engine
