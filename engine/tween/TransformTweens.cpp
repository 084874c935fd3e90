/*
 * Creates the ready-made tweens for a transform's position, rotation and scale. Each public
 * function picks a plugin, and Make puts it on a new core with the transform as target. Moves and
 * scales use a ValuePlugin over a getter and setter pair, jumps and rotations have plugins of
 * their own, and punches and shakes go through PathTween to an OffsetPathPlugin. Nothing is read
 * from the transform here: the plugins do that when they capture their start.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/JumpPlugin.h"
#include "engine/tween/OffsetPathPlugin.h"
#include "engine/tween/QuaternionPlugin.h"
#include "engine/tween/RotationPlugin.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValuePlugin.h"

namespace engine::tween {

namespace {
using detail::OffsetPath;
using detail::OffsetPathPlugin;
using Channel = OffsetPathPlugin::Channel;

// The transform is the tween's target, so the plugins' plain pointers to it are used only
// while it lives.
Tween Make(Transform& transform, std::unique_ptr<detail::TweenPlugin> plugin, float durationSeconds) {
    detail::TweenCore& core = TweenManager::Get().Create(false);
    // A negative duration becomes 0.
    core.duration = std::max(0.0f, durationSeconds);
    core.target = Ref<Object>(&transform);
    core.plugin = std::move(plugin);
    return Tween(core);
}

// The plugin is instantiated on the lambda types themselves, so the calls need no std::function
// wrapper. T is named by the caller, and the getter's result and the setter's argument have to fit
// it.
template <class T, class Getter, class Setter>
std::unique_ptr<detail::TweenPlugin> Value(Getter getter, Setter setter, T end) {
    return std::make_unique<detail::ValuePlugin<T, Getter, Setter>>(std::move(getter), std::move(setter),
                                                                    end);
}

std::unique_ptr<detail::TweenPlugin> WorldAxis(Transform* t, int axis, float end) {
    return Value<float>([t, axis] { return t->position()[axis]; },
                        [t, axis](float v) {
                            // The whole position is read again at each write and only one
                            // component replaced, so MoveX and MoveY can run together on one
                            // transform. A vector kept from the start would undo the other tween's
                            // progress.
                            Vector3 p = t->position();
                            p[axis] = v;
                            t->SetPosition(p);
                        },
                        end);
}

// Works as WorldAxis does, but along the parent's axes, so a moving parent carries the object
// along while the tween runs.
std::unique_ptr<detail::TweenPlugin> LocalAxis(Transform* t, int axis, float end) {
    return Value<float>([t, axis] { return t->localPosition()[axis]; },
                        [t, axis](float v) {
                            Vector3 p = t->localPosition();
                            p[axis] = v;
                            t->SetLocalPosition(p);
                        },
                        end);
}

// The other two scale components are read afresh at each write, so tweens on different axes can
// overlap here too.
std::unique_ptr<detail::TweenPlugin> ScaleAxis(Transform* t, int axis, float end) {
    return Value<float>([t, axis] { return t->localScale()[axis]; },
                        [t, axis](float v) {
                            Vector3 s = t->localScale();
                            s[axis] = v;
                            t->SetLocalScale(s);
                        },
                        end);
}

// makePath is only stored here and runs in the plugin's Capture, so a shake that waits out a delay
// draws its points when it starts.
Tween PathTween(Transform& transform, Channel channel, float durationSeconds,
                std::function<OffsetPath()> makePath, bool snapping) {
    return Make(transform,
                std::make_unique<OffsetPathPlugin>(transform, channel, std::move(makePath), snapping),
                durationSeconds);
}

// The duration is used twice, as the tween's length and, captured by the lambda, to count the
// swings. Changing the tween's duration afterwards therefore stretches the same number of swings.
Tween Punch(Transform& transform, Channel channel, Vector3 punch, float duration, int vibrato,
            float elasticity, bool snapping) {
    return PathTween(
        transform, channel, duration,
        [punch, duration, vibrato, elasticity] {
            return OffsetPath::Punch(punch, duration, vibrato, elasticity);
        },
        snapping);
}

// Duration comes before strength here, as in the public functions, while OffsetPath::Shake takes
// strength first. The lambda captures by value because it runs after this function has returned.
Tween Shake(Transform& transform, Channel channel, float duration, Vector3 strength, int vibrato,
            float randomness, bool snapping, bool fadeOut, ShakeRandomnessMode mode) {
    return PathTween(
        transform, channel, duration,
        [=] { return OffsetPath::Shake(strength, duration, vibrato, randomness, fadeOut, mode); }, snapping);
}
}  // namespace

// All three components are written on each update, so this overrides a single-axis move running on
// the same transform, depending on which of them updates last.
Tween MoveTo(Transform& transform, Vector3 end, float durationSeconds) {
    Transform* t = &transform;
    return Make(transform,
                Value<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end),
                durationSeconds);
}

// The end is in the parent's space: for a parent at x = 10 without rotation or scale, a local end
// of x = 2 arrives at world x = 12.
Tween LocalMoveTo(Transform& transform, Vector3 end, float durationSeconds) {
    Transform* t = &transform;
    return Make(
        transform,
        Value<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end),
        durationSeconds);
}

// The axis index follows the vector's component order: 0 is x, 1 is y and 2 is z.
Tween MoveX(Transform& transform, float end, float d) {
    return Make(transform, WorldAxis(&transform, 0, end), d);
}
Tween MoveY(Transform& transform, float end, float d) {
    return Make(transform, WorldAxis(&transform, 1, end), d);
}
Tween MoveZ(Transform& transform, float end, float d) {
    return Make(transform, WorldAxis(&transform, 2, end), d);
}
// The local versions differ from MoveX, MoveY and MoveZ only in the accessor pair that LocalAxis
// uses.
Tween LocalMoveX(Transform& transform, float end, float d) {
    return Make(transform, LocalAxis(&transform, 0, end), d);
}
Tween LocalMoveY(Transform& transform, float end, float d) {
    return Make(transform, LocalAxis(&transform, 1, end), d);
}
Tween LocalMoveZ(Transform& transform, float end, float d) {
    return Make(transform, LocalAxis(&transform, 2, end), d);
}

// Position is read and written in world space, so the hops rise along world y whatever the
// parent's rotation.
Tween Jump(Transform& transform, Vector3 end, float power, int jumps, float durationSeconds, bool snapping) {
    Transform* t = &transform;
    return Make(transform,
                std::make_unique<detail::JumpPlugin>([t] { return t->position(); },
                                                     [t](Vector3 v) { t->SetPosition(v); }, end, power, jumps,
                                                     snapping),
                durationSeconds);
}

// The hops rise along the parent's y axis here, so under a tilted parent they lean with it.
Tween LocalJump(Transform& transform, Vector3 end, float power, int jumps, float durationSeconds,
                bool snapping) {
    Transform* t = &transform;
    return Make(transform,
                std::make_unique<detail::JumpPlugin>([t] { return t->localPosition(); },
                                                     [t](Vector3 v) { t->SetLocalPosition(v); }, end, power,
                                                     jumps, snapping),
                durationSeconds);
}

// The false selects world rotation, so the end angles are reached regardless of the parent's
// orientation at that time.
Tween RotateTo(Transform& transform, Vector3 end, float durationSeconds, RotateMode mode) {
    return Make(transform, std::make_unique<detail::RotationPlugin>(transform, false, end, mode),
                durationSeconds);
}

// The true selects the rotation relative to the parent; the mode is applied to those local angles.
Tween LocalRotateTo(Transform& transform, Vector3 end, float durationSeconds, RotateMode mode) {
    return Make(transform, std::make_unique<detail::RotationPlugin>(transform, true, end, mode),
                durationSeconds);
}

// Takes no RotateMode, because a quaternion end holds only an orientation and no count of turns. A
// spin of more than half a turn needs RotateTo with a mode that keeps the raw angles.
Tween RotateQuaternion(Transform& transform, Quaternion end, float durationSeconds) {
    return Make(transform, std::make_unique<detail::QuaternionPlugin>(transform, false, end),
                durationSeconds);
}

Tween LocalRotateQuaternion(Transform& transform, Quaternion end, float durationSeconds) {
    return Make(transform, std::make_unique<detail::QuaternionPlugin>(transform, true, end), durationSeconds);
}

// Scale is handled in local space only, so a scaled parent still multiplies the result.
Tween ScaleTo(Transform& transform, Vector3 end, float durationSeconds) {
    Transform* t = &transform;
    return Make(transform,
                Value<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end),
                durationSeconds);
}

// Only the end is uniform. From a scale of (1, 2, 1) to 3 the axes cover 2, 1 and 2 units, and the
// proportions shift gradually until they are equal.
Tween ScaleTo(Transform& transform, float uniformEnd, float durationSeconds) {
    return ScaleTo(transform, Vector3{uniformEnd, uniformEnd, uniformEnd}, durationSeconds);
}

// The other axes keep their scale, so this stretches the object instead of resizing it evenly.
Tween ScaleX(Transform& transform, float end, float d) {
    return Make(transform, ScaleAxis(&transform, 0, end), d);
}
Tween ScaleY(Transform& transform, float end, float d) {
    return Make(transform, ScaleAxis(&transform, 1, end), d);
}
Tween ScaleZ(Transform& transform, float end, float d) {
    return Make(transform, ScaleAxis(&transform, 2, end), d);
}

// The punch is an offset in the parent's space. With snapping each written position is rounded to
// whole units, so a punch much shorter than one unit may not show.
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity,
                    bool snapping) {
    return Punch(transform, Channel::LocalPosition, punch, duration, vibrato, elasticity, snapping);
}

// The punch is in degrees per Euler axis: (0, 0, 30) swings first to 30 degrees beyond the
// starting z. Snapping is off because the plugin rounds only positions.
Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(transform, Channel::LocalRotation, punch, duration, vibrato, elasticity, false);
}

// The punch is added to the scale, not multiplied: 0.2 takes a scale of 1 to 1.2 at the first
// extreme, but a scale of 2 only to 2.2.
Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(transform, Channel::LocalScale, punch, duration, vibrato, elasticity, false);
}

// One strength on three axes makes the shake move in depth as well. For a flat shake, use the
// Vector3 overload with z at 0.
Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut, ShakeRandomnessMode mode) {
    return Shake(transform, Channel::LocalPosition, duration, {strength, strength, strength}, vibrato,
                 randomness, snapping, fadeOut, mode);
}

// The zero components decide the kind of shake: (1, 1, 0) turns around within the xy plane, and
// (1, 0, 0) swings back and forth along x.
Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut, ShakeRandomnessMode mode) {
    return Shake(transform, Channel::LocalPosition, duration, strength, vibrato, randomness, snapping,
                 fadeOut, mode);
}

// The strength is in degrees and applies to the three Euler axes together, so the object also tips
// out of its plane.
Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut, ShakeRandomnessMode mode) {
    return Shake(transform, Channel::LocalRotation, duration, {strength, strength, strength}, vibrato,
                 randomness, false, fadeOut, mode);
}

// With a strength of (0, 0, 15) only z moves, by at most 15 degrees to either side.
Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut, ShakeRandomnessMode mode) {
    return Shake(transform, Channel::LocalRotation, duration, strength, vibrato, randomness, false, fadeOut,
                 mode);
}

// Each axis gets its own share of the random direction, so the object is distorted and does not
// pulse evenly.
Tween ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut, ShakeRandomnessMode mode) {
    return Shake(transform, Channel::LocalScale, duration, {strength, strength, strength}, vibrato,
                 randomness, false, fadeOut, mode);
}

// The strength is added to the scale per axis, so a component larger than the starting scale can
// push that axis below zero and mirror the object for a moment.
Tween ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                 bool fadeOut, ShakeRandomnessMode mode) {
    return Shake(transform, Channel::LocalScale, duration, strength, vibrato, randomness, false, fadeOut,
                 mode);
}

}  // namespace engine::tween
