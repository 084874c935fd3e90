#pragma once

namespace engine {

// One frame of the engine, in the pinned order: input and application events, the main-thread
// dispatcher, a finished scene load, pending Starts, fixed steps, pointer events, Update and
// routines, tweens, animators and LateUpdate, rendering and end-of-frame waits, deferred destroys
// and the preference save.
class FrameLoop {
public:
    // Advances the clock by `realDeltaSeconds` (capped at Time::maximumDeltaTime) and runs a frame.
    // Pass the step in double: a float 1/60 is a hair long, and a long run adds that up.
    static void Step(double realDeltaSeconds);
    // Application events, raised at step 1 of the next frame.
    static void QueueFocus(bool focused);
    static void QueuePause(bool paused);
    static void QueueQuit();
    static bool quitting();
    // Clears the fixed-step accumulator and queued events (tests).
    static void Reset();
};

}  // namespace engine
