#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/Waits.h"

namespace engine {

namespace detail {
// The main-thread task's state; named apart from the worker pool's TaskState, since both live here.
struct MainTaskStateBase {
    bool done = false;
    bool faulted = false;
    bool canceled = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;
    void Finish();
};
template <class T>
struct MainTaskState : MainTaskStateBase {
    std::optional<T> value;
};
template <>
struct MainTaskState<void> : MainTaskStateBase {};

// Resumes suspended tasks from the frame loop's dispatcher step.
class TaskScheduler {
public:
    static TaskScheduler& Get();
    // `ready` is asked once per frame; the frame resumes when it answers true.
    void Wait(std::coroutine_handle<> handle, std::function<bool()> ready, Ref<Object> owner, bool hasOwner,
              std::shared_ptr<MainTaskStateBase> state);
    void RunPending();
    size_t pendingCount() const { return waiting_.size(); }
    void Reset();

private:
    struct Waiting {
        std::coroutine_handle<> handle;
        std::function<bool()> ready;
        Ref<Object> owner;
        bool hasOwner;
        std::shared_ptr<MainTaskStateBase> state;
    };
    std::vector<Waiting> waiting_;
};
}  // namespace detail

// Waits `milliseconds` of real time inside a Task.
struct Delay {
    explicit Delay(int ms) : milliseconds(ms) {}
    int milliseconds;
};

// A main-thread coroutine owned by no behaviour (the platform's async tasks). It starts at
// once and runs up to its first await; later steps are resumed by the dispatcher step of the
// frame loop. It awaits Delay(ms), NextFrame, other Tasks and anything with IsCompleted().
// A member task of an engine object ends, logged, when that object dies: it is then canceled,
// and a task awaiting it gets OperationCanceledError from the await.
template <class T = void>
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct PromiseBase {
        std::shared_ptr<detail::MainTaskState<T>> state = std::make_shared<detail::MainTaskState<T>>();
        Ref<Object> owner;
        bool hasOwner = false;
        PromiseBase() = default;
        template <class Self, class... Args>
        explicit PromiseBase(Self& self, Args&&...) {
            if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) {
                owner = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(&self)));
                hasOwner = true;
            }
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) noexcept { handle.destroy(); }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept {
            state->Finish();
            return {};
        }
        // An OperationCanceledError that leaves the body (an awaited task was canceled) cancels
        // this task too; any other exception faults it.
        void unhandled_exception() {
            try {
                throw;
            } catch (const OperationCanceledError&) {
                state->canceled = true;
            } catch (...) {
                state->faulted = true;
                state->error = std::current_exception();
            }
        }

        struct Awaiter {
            PromiseBase* promise;
            std::function<bool()> ready;
            bool await_ready() { return false; }
            void await_suspend(std::coroutine_handle<> handle) {
                detail::TaskScheduler::Get().Wait(handle, std::move(ready), promise->owner, promise->hasOwner, promise->state);
            }
            void await_resume() {}
        };
        Awaiter await_transform(Delay delay);
        Awaiter await_transform(NextFrameWait);
        template <class U>
        auto await_transform(Task<U> other) {
            struct TaskAwaiter : Awaiter {
                Task<U> task;
                bool await_ready() { return task.IsCompleted(); }
                U await_resume() { return task.GetResult(); }
            };
            TaskAwaiter awaiter{{this, [t = other] { return t.IsCompleted(); }}, other};
            return awaiter;
        }
        template <class W>
            requires requires(const W& w) {
                { w.IsCompleted() } -> std::convertible_to<bool>;
            }
        Awaiter await_transform(const W& waitable) {
            return Awaiter{this, [w = waitable] { return w.IsCompleted(); }};
        }
    };

    struct promise_type : PromiseBase {
        using PromiseBase::PromiseBase;
        Task get_return_object() { return Task(this->state); }
        template <class V>
        void return_value(V&& value) {
            this->state->value = std::forward<V>(value);
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::MainTaskState<T>> state) : state_(std::move(state)) {}
    bool IsCompleted() const { return !state_ || state_->done; }
    bool IsFaulted() const { return state_ && state_->faulted; }
    bool IsCanceled() const { return state_ && state_->canceled; }
    // The result of a finished task; rethrows its exception, and throws OperationCanceledError
    // for a canceled one (its owner died), so an awaiting task never takes a made-up value.
    T GetResult() const {
        if (state_ && state_->error) std::rethrow_exception(state_->error);
        if (state_ && state_->canceled) throw OperationCanceledError("A task was canceled.");
        if constexpr (!std::is_void_v<T>) return state_ && state_->value ? *state_->value : T{};
    }
    void ContinueWith(std::function<void()> continuation) const {
        if (!state_ || state_->done) continuation();
        else state_->continuations.push_back(std::move(continuation));
    }

private:
    std::shared_ptr<detail::MainTaskState<T>> state_;
};

template <>
struct Task<void>::promise_type : Task<void>::PromiseBase {
    using PromiseBase::PromiseBase;
    Task get_return_object() { return Task(this->state); }
    void return_void() {}
};

namespace detail {
bool DelayElapsed(double deadline);
double RealNow();
int FrameNow();
}  // namespace detail

template <class T>
typename Task<T>::PromiseBase::Awaiter Task<T>::PromiseBase::await_transform(Delay delay) {
    double deadline = detail::RealNow() + double(delay.milliseconds) / 1000.0;
    return Awaiter{this, [deadline] { return detail::DelayElapsed(deadline); }};
}

template <class T>
typename Task<T>::PromiseBase::Awaiter Task<T>::PromiseBase::await_transform(NextFrameWait) {
    int frame = detail::FrameNow();
    return Awaiter{this, [frame] { return detail::FrameNow() > frame; }};
}

}  // namespace engine
