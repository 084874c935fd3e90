/*
 * Blends a transform's rotation between two quaternions. Capture or CaptureFrom fixes both ends,
 * which Apply and Distance then use, and all access to the transform goes through Read and Write
 * so that local_ decides the space in one place.
 */
#include "engine/tween/QuaternionPlugin.h"

#include "engine/core/Transform.h"

namespace engine::tween::detail {

QuaternionPlugin::QuaternionPlugin(Transform& transform, bool local, Quaternion end)
    : transform_(transform), local_(local), end_(end) {}

Quaternion QuaternionPlugin::Read() const {
    return local_ ? transform_.localRotation() : transform_.rotation();
}

void QuaternionPlugin::Write(const Quaternion& rotation) const {
    if (local_)
        transform_.SetLocalRotation(rotation);
    else
        transform_.SetRotation(rotation);
}

void QuaternionPlugin::Capture(bool relative) {
    start_ = Read();
    // end_ changes from a turn into an absolute rotation here. The multiplication order matters:
    // the turn is on the right, so it is made about the start rotation's own axes.
    if (relative) end_ = start_ * end_;
}

void QuaternionPlugin::CaptureFrom(bool relative) {
    const Quaternion current = Read();
    start_ = relative ? current * end_ : end_;
    end_ = current;
    Write(start_);
}

void QuaternionPlugin::Apply(float eased, float, int) {
    // The exact ends are written as stored, free of slerp rounding. In between the blend is
    // unclamped, so an overshooting ease can swing past either end.
    if (eased == 0.0f)
        Write(start_);
    else if (eased == 1.0f)
        Write(end_);
    else
        Write(Quaternion::SlerpUnclamped(start_, end_, eased));
}

float QuaternionPlugin::Distance() const {
    return Quaternion::Angle(start_, end_);
}

}  // namespace engine::tween::detail
