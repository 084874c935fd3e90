#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/MainThreadDispatcher.h"

namespace engine {

enum class TaskStatus { WaitingToRun, Running, RanToCompletion, Canceled, Faulted };

namespace detail {
class TaskStateBase;
using TaskStatePtr = std::shared_ptr<TaskStateBase>;
}  // namespace detail

template <class T>
class WorkerTask;

// A pool of worker threads for work that must not stall the frame (decoding, file writes, SDK
// stand-ins). Work on a worker never touches objects, preferences or routines: it hands its
// result back through ContinueOnMainThread or MainThreadDispatcher::Post. All members are
// thread-safe.
class TaskPool {
public:
    // Queues `fn` on a worker. A token canceled before the work starts means it never runs (the
    // task ends canceled); `fn` may also poll the token itself and throw OperationCanceledError.
    // Any other exception ends the task faulted. The pool owns `fn` until it has run or been dropped.
    template <class F>
    static auto Run(F fn, CancellationToken token = {}) -> WorkerTask<std::invoke_result_t<F&>>;

    // A task that completes `milliseconds` of real time from now without holding a worker, or
    // ends canceled as soon as `token` is.
    static WorkerTask<void> Delay(int milliseconds, CancellationToken token = {});

    // Starts `workerCount` workers (0: DefaultWorkerCount()); the first Run does it by itself.
    // Ignored while the pool is running: Shutdown first to resize.
    static void Start(int workerCount = 0);
    // Cancels work that has not started, lets running work finish and joins the workers. The host
    // calls it at exit; a later Run starts the pool again. Not from a worker (logged, ignored).
    static void Shutdown();
    static int WorkerCount();
    // Hardware threads minus one for the main thread, at least 2.
    static int DefaultWorkerCount();
    static bool IsWorkerThread();
};

namespace detail {

// Shared by a WorkerTask and the work that completes it.
class TaskStateBase {
public:
    virtual ~TaskStateBase() = default;

    TaskStatus Status() const;
    bool IsCompleted() const { return completed.load(); }
    // WaitingToRun -> Running; false when the task already ended (canceled before it started).
    bool TryStart();
    // Ends the task unless it already ended; runs the continuations. Returns whether it ended it.
    bool TryComplete(TaskStatus status, std::exception_ptr error = nullptr);
    // Cancels only a task that has not started.
    bool TryCancelBeforeStart();
    // Runs `next` once the task has ended: at once (on this thread) when it already has.
    void AddContinuation(std::function<void()> next);
    // Ends the task canceled as soon as `token` is, unless it started first.
    void WatchToken(const CancellationToken& token, const TaskStatePtr& self);
    // Blocks until the task ends or the deadline passes; on a worker, runs queued pool work
    // meanwhile so nested waits cannot deadlock. Returns whether the task has ended.
    bool Wait(std::optional<std::chrono::steady_clock::time_point> deadline);
    std::exception_ptr Error() const;

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> completed{false};
    TaskStatus status = TaskStatus::WaitingToRun;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;
    CancellationToken token;
    std::uint64_t tokenRegistration = 0;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::optional<Stored> value;
};

// Queues a job that completes `state` on a worker. During Shutdown the job is dropped and the
// task ends canceled.
void Schedule(const TaskStatePtr& state, std::function<void()> job);
std::string MessageOf(const std::exception_ptr& error);

// Runs `fn` into `state`: value on success, canceled on OperationCanceledError, faulted otherwise.
template <class T, class F>
void Execute(TaskState<T>& state, F& fn) {
    if (!state.TryStart()) return;
    try {
        if constexpr (std::is_void_v<T>) {
            fn();
            state.value.emplace();
        } else {
            state.value.emplace(fn());
        }
        state.TryComplete(TaskStatus::RanToCompletion);
    } catch (const OperationCanceledError&) {
        state.TryComplete(TaskStatus::Canceled);
    } catch (...) {
        state.TryComplete(TaskStatus::Faulted, std::current_exception());
    }
}

template <class F, class T>
decltype(auto) InvokeContinuation(F& fn, const WorkerTask<T>& antecedent) {
    if constexpr (std::is_invocable_v<F&, const WorkerTask<T>&>)
        return fn(antecedent);
    else
        return fn();
}

template <class F, class T>
using ContinuationResult =
    std::conditional_t<std::is_invocable_v<F&, const WorkerTask<T>&>,
                       std::invoke_result<F&, const WorkerTask<T>&>, std::invoke_result<F&>>;

}  // namespace detail

// The handle of work queued on the TaskPool (or of a continuation). Copies share one state.
// A routine can wait on it (keepWaiting). A default-constructed task is invalid.
template <class T>
class WorkerTask {
public:
    WorkerTask() = default;
    explicit WorkerTask(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    TaskStatus Status() const { return state_->Status(); }
    // True once the task ended in any way: ran to completion, canceled or faulted.
    bool IsCompleted() const { return state_->IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    // The exception that faulted the task, or null.
    std::exception_ptr Exception() const { return state_->Error(); }
    // Its message, or "" when the task did not fault.
    std::string ExceptionMessage() const { return detail::MessageOf(state_->Error()); }

    // Blocks until the task ends. On a worker it runs other queued pool work meanwhile. Never
    // wait on the main thread for a task that itself needs the main thread.
    void Wait() const { state_->Wait(std::nullopt); }
    // Waits at most `milliseconds`; returns whether the task ended.
    bool Wait(int milliseconds) const {
        return state_->Wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
    }
    // Waits, then returns the value; rethrows the task's exception, or OperationCanceledError.
    // The reference lives as long as any copy of this task.
    decltype(auto) Result() const {
        Wait();
        if (auto error = state_->Error()) std::rethrow_exception(error);
        if (IsCanceled()) throw OperationCanceledError();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    bool keepWaiting() const { return !IsCompleted(); }

    // Runs `fn` on a worker once this task has ended in any way. `fn` takes this task (to read
    // its result or error) or nothing; it is dropped when `token` is canceled before it starts.
    template <class F>
    auto ContinueWith(F fn, CancellationToken token = {}) const
        -> WorkerTask<typename detail::ContinuationResult<F, T>::type>;

    // Posts `fn` through the MainThreadDispatcher once this task has ended, so it runs at step 2
    // of a later frame. An exception inside is logged and faults the returned task.
    template <class F>
    auto ContinueOnMainThread(F fn) const -> WorkerTask<typename detail::ContinuationResult<F, T>::type>;

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// Template bodies.

template <class F>
auto TaskPool::Run(F fn, CancellationToken token) -> WorkerTask<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    auto state = std::make_shared<detail::TaskState<R>>();
    if (token.IsCancellationRequested()) {
        state->TryComplete(TaskStatus::Canceled);
        return WorkerTask<R>(state);
    }
    state->WatchToken(token, state);
    detail::Schedule(state, [state, fn = std::move(fn)]() mutable { detail::Execute<R>(*state, fn); });
    return WorkerTask<R>(state);
}

template <class T>
template <class F>
auto WorkerTask<T>::ContinueWith(F fn, CancellationToken token) const
    -> WorkerTask<typename detail::ContinuationResult<F, T>::type> {
    using R = typename detail::ContinuationResult<F, T>::type;
    auto next = std::make_shared<detail::TaskState<R>>();
    next->WatchToken(token, next);
    std::weak_ptr<detail::TaskState<T>> weakAntecedent = state_;
    state_->AddContinuation([next, weakAntecedent, fn = std::move(fn)]() mutable {
        auto antecedent = weakAntecedent.lock();
        detail::Schedule(next, [next, antecedent, fn = std::move(fn)]() mutable {
            WorkerTask<T> previous(antecedent);
            auto call = [&]() -> R { return detail::InvokeContinuation(fn, previous); };
            detail::Execute<R>(*next, call);
        });
    });
    return WorkerTask<R>(next);
}

template <class T>
template <class F>
auto WorkerTask<T>::ContinueOnMainThread(F fn) const
    -> WorkerTask<typename detail::ContinuationResult<F, T>::type> {
    using R = typename detail::ContinuationResult<F, T>::type;
    auto next = std::make_shared<detail::TaskState<R>>();
    std::weak_ptr<detail::TaskState<T>> weakAntecedent = state_;
    state_->AddContinuation([next, weakAntecedent, fn = std::move(fn)]() mutable {
        auto antecedent = weakAntecedent.lock();
        MainThreadDispatcher::Post([next, antecedent, fn = std::move(fn)]() mutable {
            WorkerTask<T> previous(antecedent);
            auto call = [&]() -> R { return detail::InvokeContinuation(fn, previous); };
            detail::Execute<R>(*next, call);
            if (next->Status() == TaskStatus::Faulted) Log::Error(detail::MessageOf(next->Error()));
        });
    });
    return WorkerTask<R>(next);
}

}  // namespace engine
