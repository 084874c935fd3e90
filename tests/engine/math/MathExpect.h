#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::testing_math {

// Component-wise closeness with a readable failure message.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// The same rotation, whichever sign the quaternions carry.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float degrees = 1e-2f) {
    // Computed here in double rather than with Quaternion::Angle, which is itself under test:
    // the turn from expected to actual is conj(e) * a, whose angle is 2 atan2(|xyz|, |w|).
    Quaternion a = actual.normalized(), e = expected.normalized();
    double ax = a.x, ay = a.y, az = a.z, aw = a.w, ex = -e.x, ey = -e.y, ez = -e.z, ew = e.w;
    double x = ew * ax + ex * aw + ey * az - ez * ay;
    double y = ew * ay + ey * aw + ez * ax - ex * az;
    double z = ew * az + ez * aw + ex * ay - ey * ax;
    double w = ew * aw - ex * ax - ey * ay - ez * az;
    double angle =
        2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) * 180.0 / 3.14159265358979323846;
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << angle << " degrees";
}

}  // namespace engine::testing_math
