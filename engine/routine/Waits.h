#pragma once
#include <functional>

namespace engine {

// Wait descriptions for routines. They are immutable values: awaiting copies them and the
// deadline lives in the routine, so one wait object may be kept in a field and awaited by many
// routines, again and again. Every wait resumes no earlier than the routine step of the next frame.

// Game time (scaled); resumes at the first later routine step whose time is at least start + seconds.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
// Real (unscaled) time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
// Tested at the next frame's routine step, then once per frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
// The next frame's routine step (also what waiting on nullptr means).
struct NextFrameWait {};
inline constexpr NextFrameWait NextFrame{};
// After the cameras rendered, in this same frame.
struct WaitForEndOfFrame {};
// After the next fixed step.
struct WaitForFixedUpdate {};

template <class T>
concept KeepWaitingObject = requires(const T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};

}  // namespace engine
