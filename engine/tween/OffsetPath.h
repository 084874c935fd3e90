#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween::detail {

// The offsets a punch or a shake adds to its start value over normalised time: a list of
// waypoints that starts and ends at zero, crossed at equal time steps. Both end exactly at 0,
// so the value returns exactly to where it started.
class OffsetPath {
public:
    // Swings towards `strength`, back past the start by `elasticity` (clamped to 0..1) of the
    // swing, and so on, round(vibrato * duration) swings (at least 1), each smaller, the last one
    // back to zero; waypoints are joined by a sine curve, so the value rests at each extreme.
    static OffsetPath Punch(Vector3 strength, float durationSeconds, int vibrato, float elasticity);
    // round(vibrato * duration) random points (at least 2) scaled by `strength` per axis, each
    // turned from the opposite of the previous one by up to `randomness` degrees (0..180),
    // shrinking to zero with fadeOut; straight lines between them. Only the axes with a
    // non-zero strength move. Draws from engine::Random.
    static OffsetPath Shake(Vector3 strength, float durationSeconds, int vibrato, float randomness,
                            bool fadeOut, ShakeRandomnessMode mode);

    // The offset at t (clamped to 0..1); exactly zero at 0 and 1.
    Vector3 At(float t) const;
    // Length of the path through its waypoints.
    float Length() const;
    const std::vector<Vector3>& points() const { return points_; }

private:
    std::vector<Vector3> points_{Vector3::zero, Vector3::zero};
    bool smooth_ = false;
};

}  // namespace engine::tween::detail
