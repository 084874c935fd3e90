#pragma once
#include <functional>

namespace engine::tween {

// How a tween with several loops runs its later loops.
enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // odd loops run backwards (the ease too), so an even count ends at the start
    Incremental,  // every loop adds the change again: loop k runs from start + k * change
};

// How RotateTo / LocalRotateTo read their Euler end value (degrees).
enum class RotateMode {
    Fast,           // the end is an orientation, reached the short way on each axis (never more than 180)
    FastBeyond360,  // the end is taken literally: from 0 to 720 turns twice
    WorldAxisAdd,   // the value is a turn added about the world axes
    LocalAxisAdd,   // the value is a turn added about the target's own axes
};

// How ShakePosition / ShakeRotation / ShakeScale pick their random directions.
enum class ShakeRandomnessMode {
    Full,      // each direction turns from the opposite of the previous one by up to `randomness` degrees
    Harmonic,  // half the random turn, and a smooth fade instead of a linear one: a calmer shake
};

// Tween callbacks; they run on the main thread inside the tween phase of the frame (or inside
// the control call that caused them: Complete, Kill). An exception is logged and the tween goes on.
using TweenCallback = std::function<void()>;

}  // namespace engine::tween
