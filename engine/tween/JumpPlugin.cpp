/*
 * Computes each position in two layers: a straight blend from start_ to end_ driven by eased time,
 * and a hop height on y driven by linear time. Capture or CaptureFrom must run before Apply,
 * because they read the start and turn end_ into an absolute point.
 */
#include "engine/tween/JumpPlugin.h"

#include <algorithm>
#include <cmath>

namespace engine::tween::detail {

JumpPlugin::JumpPlugin(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float power, int jumps, bool snapping)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(end),
      power_(power),
      jumps_(std::max(jumps, 0)),
      snapping_(snapping) {}

void JumpPlugin::Capture(bool relative) {
    start_ = getter_();
    if (relative) end_ = start_ + end_;
}

void JumpPlugin::CaptureFrom(bool relative) {
    const Vector3 current = getter_();
    // end_ still holds the From value here, so it must be used before the next line replaces it
    // with the current position.
    start_ = relative ? current + end_ : end_;
    end_ = current;
    setter_(start_);
}

void JumpPlugin::Apply(float eased, float linear, int loop) {
    // Both times are tested because an overshooting ease can pass through 1 in mid-flight, while a
    // hop is still due. Later loops continue beyond end_, so they take the general path.
    if (loop == 0 && eased == 1.0f && linear >= 1.0f) {
        setter_(end_);
        return;
    }
    Vector3 value = start_ + (end_ - start_) * (float(loop) + eased);
    if (jumps_ > 0 && linear > 0.0f && linear < 1.0f) {
        // With 2 jumps, linear 0.25 gives hops 0.5 and u 0.5, so the height is power_ * 4 * 0.25 =
        // power_. At linear 0.5 u is 0 and the path touches the line between the hops.
        const float hops = linear * float(jumps_);
        const float u = hops - std::floor(hops);
        value.y += power_ * 4.0f * u * (1.0f - u);
    }
    if (snapping_) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
    setter_(value);
}

}  // namespace engine::tween::detail
