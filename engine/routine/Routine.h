#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Waits.h"

namespace engine {

class Behaviour;
class RoutineHandle;
namespace detail {
struct RoutineEntry;
}

// A timed routine: a C++20 coroutine started on a Behaviour (its host) with StartRoutine.
//   engine::Routine Reveal() { co_await engine::WaitForSeconds(0.5f); ... }
// A Routine value owns its coroutine frame until it is started; it is move-only. Parameters are
// taken by value. A member routine of an engine object ends when that object dies, even when
// another behaviour hosts it.
class Routine {
public:
    struct WaitState {
        enum class Kind { None, Seconds, Realtime, Until, While, NextFrame, EndOfFrame, FixedUpdate, Child, Poll };
        Kind kind = Kind::None;
        double deadline = 0.0;            // seconds on the wait's clock (Time::timeAsDouble or real time)
        std::function<bool()> predicate;  // Until/While/Poll (Poll: true = done)
        std::shared_ptr<detail::RoutineEntry> child;
        int frame = 0;          // frame in which the wait began
        bool atEndOfFrame = false;
        long fixedSteps = 0;
    };

    struct promise_type {
        promise_type() = default;
        // A member coroutine gets its object first: remember it so the routine dies with it.
        template <class Self, class... Args>
        explicit promise_type(Self& self, Args&&...) {
            if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) {
                owner = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(&self)));
            }
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter Suspend(WaitState state);
        Awaiter await_transform(const WaitForSeconds& w);
        Awaiter await_transform(const WaitForSecondsRealtime& w);
        Awaiter await_transform(const WaitUntil& w);
        Awaiter await_transform(const WaitWhile& w);
        Awaiter await_transform(NextFrameWait);
        Awaiter await_transform(std::nullptr_t) { return await_transform(NextFrame); }
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(WaitForFixedUpdate);
        Awaiter await_transform(Routine&& nested);
        Awaiter await_transform(const RoutineHandle& started);
        template <KeepWaitingObject W>
        Awaiter await_transform(const W& waitable) {
            W copy = waitable;
            return Poll([copy] { return !copy.keepWaiting(); });
        }
        template <class T>
        Awaiter await_transform(const std::shared_ptr<T>& handle) {
            std::shared_ptr<T> keep = handle;
            return Poll([keep] { return !keep || !keep->keepWaiting(); });
        }
        Awaiter Poll(std::function<bool()> done);

        WaitState wait;
        Ref<Object> owner;
        std::exception_ptr error;
        detail::RoutineEntry* entry = nullptr;
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return bool(handle_); }
    // Gives up ownership of the frame (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// What StartRoutine returns: a copyable, weak handle for StopRoutine and for awaiting.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineEntry> entry) : entry_(std::move(entry)) {}
    // False for the null handle (a routine that could not start).
    explicit operator bool() const { return !entry_.expired() || started_; }
    bool IsNull() const { return entry_.expired() && !started_; }
    // True while the routine has not ended.
    bool IsRunning() const;
    std::shared_ptr<detail::RoutineEntry> entry() const { return entry_.lock(); }
    void MarkStarted() { started_ = true; }

private:
    std::weak_ptr<detail::RoutineEntry> entry_;
    bool started_ = false;
};

}  // namespace engine
