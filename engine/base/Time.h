#pragma once

namespace engine {

// The engine clock, advanced once per frame by the frame loop (all values in seconds).
// At timeScale 0 deltaTime is 0 and no fixed steps run; the unscaled values go on.
// The clocks run in double (the *AsDouble fields); the float fields are those readings rounded,
// never float running sums, so a 1 s wait at 1/60 s frames lasts 60 frames at any time of a run.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;            // game time since start, scaled
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.0f;        // game time of the last fixed step
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;
    // FixedUpdate sees fixedDeltaTime as deltaTime, as the platform does.

    static inline double timeAsDouble = 0.0;
    static inline double unscaledTimeAsDouble = 0.0;
    static inline double realtimeSinceStartupAsDouble = 0.0;
    static inline double fixedTimeAsDouble = 0.0;

    // Seconds within which two clock readings count as equal: frame steps that are not exact
    // binary fractions (1/60 s) sum to a hair off the decimal value. Tweens use the same.
    static constexpr double EPSILON = 1e-6;
    // Whether a clock reading `now` has reached `deadline` (both seconds on the same clock).
    static constexpr bool Reached(double now, double deadline) { return now + EPSILON >= deadline; }

    // Back to the start of a run (tests).
    static void Reset();
};

}  // namespace engine
