/*
 * Puts the mutable clock fields back to the values their declarations start with, so a changed
 * default in the header must be repeated here.
 */
#include "engine/base/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    time = 0.0f;
    unscaledTime = 0.0f;
    realtimeSinceStartup = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    fixedTime = 0.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    timeAsDouble = 0.0;
    unscaledTimeAsDouble = 0.0;
    realtimeSinceStartupAsDouble = 0.0;
    fixedTimeAsDouble = 0.0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
