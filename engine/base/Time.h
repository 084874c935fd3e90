#pragma once

namespace engine {

// The engine clock, advanced once per frame by the frame loop (all values in seconds).
// At timeScale 0 deltaTime is 0 and no fixed steps run; the unscaled values go on.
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

    // Back to the start of a run (tests).
    static void Reset();
};

}  // namespace engine
