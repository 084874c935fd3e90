/*
 * Tweens a rotation as a start plus a multiple of an Euler change. Capture and CaptureFrom reduce
 * the mode, the end angles and the current rotation to startRotation_, startEuler_ and change_,
 * and Apply scales change_ by loop + eased and combines it with the start. The mode decides how
 * the change is measured and also how it is combined, so CaptureFrom may replace mode_ to keep the
 * two consistent.
 */
#include "engine/tween/RotationPlugin.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine::tween::detail {

RotationPlugin::RotationPlugin(Transform& transform, bool local, Vector3 endDegrees, RotateMode mode)
    : transform_(transform), local_(local), end_(endDegrees), mode_(mode) {}

Quaternion RotationPlugin::Read() const {
    return local_ ? transform_.localRotation() : transform_.rotation();
}

void RotationPlugin::Write(const Quaternion& rotation) const {
    if (local_)
        transform_.SetLocalRotation(rotation);
    else
        transform_.SetRotation(rotation);
}

Vector3 RotationPlugin::ChangeTowards(Vector3 from, Vector3 to) const {
    // From 350 to 10 degrees, Fast turns +20 by the short way on each axis, while the plain
    // difference gives -340. That difference also lets an end of 720 make two full turns from 0.
    if (mode_ == RotateMode::Fast) {
        return {Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y),
                Mathf::DeltaAngle(from.z, to.z)};
    }
    return to - from;
}

void RotationPlugin::Capture(bool relative) {
    startRotation_ = Read();
    startEuler_ = startRotation_.eulerAngles();
    // An additive end is already a change, so it is used unwrapped: a relative +270 turns 270
    // forwards, not 90 back.
    const bool additive = relative || mode_ == RotateMode::WorldAxisAdd || mode_ == RotateMode::LocalAxisAdd;
    change_ = additive ? end_ : ChangeTowards(startEuler_, end_);
}

void RotationPlugin::CaptureFrom(bool relative) {
    const Vector3 current = Read().eulerAngles();
    const Vector3 from = relative ? current + end_ : end_;
    // Axis-add modes have no orientation to come from: a From rotation runs as Fast would.
    change_ = mode_ == RotateMode::FastBeyond360
                  ? current - from
                  : Vector3{Mathf::DeltaAngle(from.x, current.x), Mathf::DeltaAngle(from.y, current.y),
                            Mathf::DeltaAngle(from.z, current.z)};
    // This must follow the computation of change_, which still needs the original mode. Had an
    // axis-add mode stayed, Apply would treat the Euler difference as a turn about fixed axes and
    // miss the current orientation at the end.
    mode_ = mode_ == RotateMode::FastBeyond360 ? mode_ : RotateMode::Fast;
    startEuler_ = from;
    startRotation_ = Quaternion::Euler(from);
    Write(startRotation_);
}

void RotationPlugin::Apply(float eased, float, int loop) {
    // Whole loops count as further multiples of the change: +90 in loop 3 at eased 0.5 gives 3.5 *
    // 90 = 315 degrees.
    const float amount = float(loop) + eased;
    // The captured quaternion is written at the very start, so the first frame shows no rounding
    // from the trip through Euler angles.
    if (loop == 0 && eased == 0.0f) {
        Write(startRotation_);
        return;
    }
    switch (mode_) {
        case RotateMode::WorldAxisAdd:
            // The turn stands on the left, so it is about the axes of the space being written: the
            // world's, or the parent's when local_ is set. LocalAxisAdd puts it on the right,
            // about the start rotation's own axes.
            Write(Quaternion::Euler(change_ * amount) * startRotation_);
            break;
        case RotateMode::LocalAxisAdd:
            Write(startRotation_ * Quaternion::Euler(change_ * amount));
            break;
        default:
            Write(Quaternion::Euler(startEuler_ + change_ * amount));
            break;
    }
}

}  // namespace engine::tween::detail
