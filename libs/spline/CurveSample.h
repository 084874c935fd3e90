#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace libs::spline {

// Where a curve is at one place along it, with its frame: tangent and up have length 1 and are
// perpendicular (both zero or default for a curve that is a single point).
struct CurveSample {
    engine::Vector3 position;
    engine::Vector3 tangent;
    engine::Vector3 up{0.0f, 1.0f, 0.0f};

    // The side direction: right of the direction of travel when seen from above (left-handed).
    engine::Vector3 right() const { return engine::Vector3::Cross(up, tangent); }
    // Forward along the tangent, up along `up`.
    engine::Quaternion rotation() const { return engine::Quaternion::LookRotation(tangent, up); }
};

}  // namespace libs::spline
