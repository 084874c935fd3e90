#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Transform;
}

// Tweens of a Transform. The transform is the target: the tween dies with it, and
// Kill(transform) / Complete(transform) find it (and only the tweens of this transform, not those
// of other components of its object). Positions are world units, angles Euler degrees
// (engine/math/Units.h); "World" operations act on world values, "Local" ones on values in the
// parent's space. Each returns the new tween, playing, with the default ease (OutQuad).
namespace engine::tween {

Tween MoveTo(Transform& transform, Vector3 end, float durationSeconds);
Tween LocalMoveTo(Transform& transform, Vector3 end, float durationSeconds);
// One axis; the others keep whatever they are when each update writes.
Tween MoveX(Transform& transform, float end, float durationSeconds);
Tween MoveY(Transform& transform, float end, float durationSeconds);
Tween MoveZ(Transform& transform, float end, float durationSeconds);
Tween LocalMoveX(Transform& transform, float end, float durationSeconds);
Tween LocalMoveY(Transform& transform, float end, float durationSeconds);
Tween LocalMoveZ(Transform& transform, float end, float durationSeconds);
// A move to `end` with `jumps` hops, each rising `power` units along +y (world y for Jump,
// the parent's y for LocalJump); the hops run in linear time, the move itself eased.
Tween Jump(Transform& transform, Vector3 end, float power, int jumps, float durationSeconds,
           bool snapping = false);
Tween LocalJump(Transform& transform, Vector3 end, float power, int jumps, float durationSeconds,
                bool snapping = false);

// To the Euler angles `end` (degrees), read by `mode` (see RotateMode). With SetRelative the
// value is a delta added to the start angles as it is, never wrapped.
Tween RotateTo(Transform& transform, Vector3 end, float durationSeconds, RotateMode mode = RotateMode::Fast);
Tween LocalRotateTo(Transform& transform, Vector3 end, float durationSeconds,
                    RotateMode mode = RotateMode::Fast);
// To a rotation the short way (spherical blend).
Tween RotateQuaternion(Transform& transform, Quaternion end, float durationSeconds);
Tween LocalRotateQuaternion(Transform& transform, Quaternion end, float durationSeconds);

// Local scale.
Tween ScaleTo(Transform& transform, Vector3 end, float durationSeconds);
Tween ScaleTo(Transform& transform, float uniformEnd, float durationSeconds);
Tween ScaleX(Transform& transform, float end, float durationSeconds);
Tween ScaleY(Transform& transform, float end, float durationSeconds);
Tween ScaleZ(Transform& transform, float end, float durationSeconds);

// Punches: swing the local value by `punch` (units; degrees for rotation; scale factors for
// scale) and oscillate back, vibrato swings per second, each back swing `elasticity` (0..1)
// of the forward one, ending exactly at the start value. See OffsetPath::Punch.
Tween PunchPosition(Transform& transform, Vector3 punch, float durationSeconds, int vibrato = 10,
                    float elasticity = 1.0f, bool snapping = false);
Tween PunchRotation(Transform& transform, Vector3 punch, float durationSeconds, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& transform, Vector3 punch, float durationSeconds, int vibrato = 10,
                 float elasticity = 1.0f);

// Shakes: random offsets of the local value up to `strength` (a number for every axis, or one
// per axis), vibrato points per second, each direction turned by up to `randomness` degrees
// from the opposite of the last; with fadeOut the offsets shrink to nothing. Ends exactly at
// the start value. See OffsetPath::Shake.
Tween ShakePosition(Transform& transform, float durationSeconds, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                    ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween ShakePosition(Transform& transform, float durationSeconds, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                    ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween ShakeRotation(Transform& transform, float durationSeconds, float strength = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true,
                    ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween ShakeRotation(Transform& transform, float durationSeconds, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true,
                    ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween ShakeScale(Transform& transform, float durationSeconds, float strength = 1.0f, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true,
                 ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween ShakeScale(Transform& transform, float durationSeconds, Vector3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true,
                 ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

}  // namespace engine::tween
