/*
 * Plays an OffsetPath on one channel of a transform. Capture stores the channel's current value
 * and then calls makePath_, and Apply writes that value plus the path's offset at the eased time.
 * Offsets are added to the stored start and not to the live value, so they do not pile up from one
 * update to the next.
 */
#include "engine/tween/OffsetPathPlugin.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine::tween::detail {

OffsetPathPlugin::OffsetPathPlugin(Transform& transform, Channel channel,
                                   std::function<OffsetPath()> makePath, bool snapping)
    : transform_(transform), channel_(channel), makePath_(std::move(makePath)), snapping_(snapping) {}

void OffsetPathPlugin::Capture(bool) {
    switch (channel_) {
        case Channel::LocalPosition:
            start_ = transform_.localPosition();
            break;
        case Channel::LocalRotation:
            // The quaternion is kept for an exact restore, and its Euler angles serve as the base
            // to which the offsets are added.
            startRotation_ = transform_.localRotation();
            start_ = startRotation_.eulerAngles();
            break;
        case Channel::LocalScale:
            start_ = transform_.localScale();
            break;
    }
    path_ = makePath_();
}

void OffsetPathPlugin::WriteStart() const {
    switch (channel_) {
        case Channel::LocalPosition:
            transform_.SetLocalPosition(start_);
            break;
        case Channel::LocalRotation:
            // Rebuilding the rotation from Euler angles could differ by rounding, so the stored
            // quaternion is written.
            transform_.SetLocalRotation(startRotation_);
            break;
        case Channel::LocalScale:
            transform_.SetLocalScale(start_);
            break;
    }
}

// The loop index is unused: each loop runs the same path from the same start.
void OffsetPathPlugin::Apply(float eased, float, int) {
    // An ease that dips below 0 or overshoots 1 shows the start value for that time, and so does
    // NaN.
    if (!(eased > 0.0f) || eased >= 1.0f) {
        WriteStart();
        return;
    }
    Vector3 value = start_ + path_.At(eased);
    switch (channel_) {
        case Channel::LocalPosition:
            // Rounding covers start plus offset: 0.4 + 0.3 is written as 1. The start value itself
            // is written back unrounded, as 0.4.
            if (snapping_) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
            transform_.SetLocalPosition(value);
            break;
        case Channel::LocalRotation:
            transform_.SetLocalRotation(Quaternion::Euler(value));
            break;
        case Channel::LocalScale:
            transform_.SetLocalScale(value);
            break;
    }
}

}  // namespace engine::tween::detail
