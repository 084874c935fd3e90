/*
 * Builds the waypoint lists for punches and shakes and samples them. Punch and Shake each start
 * with a zero point, push one point per swing and close with another zero, so n swings give n + 1
 * segments of equal time. At finds the segment for a time and blends its two ends, along a sine
 * curve for a punch and linearly for a shake. Randomness is drawn only while a shake is built, so
 * sampling the same path twice gives the same offset.
 */
#include "engine/tween/OffsetPath.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine::tween::detail {

namespace {
// A vibrato of 10 over 0.5 seconds gives 5 swings. A negative duration counts as 0 and yields the
// minimum.
int Swings(float durationSeconds, int vibrato, int minimum) {
    return std::max(minimum, int(std::lround(float(vibrato) * std::max(durationSeconds, 0.0f))));
}

// Picking z and the angle evenly spreads the directions evenly over the sphere, without crowding
// at the poles. The max keeps rounding from passing a negative number to sqrt.
Vector3 RandomUnitVector() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// A unit axis perpendicular to `direction`, in a random orientation around it.
Vector3 RandomPerpendicular(Vector3 direction) {
    // A random vector almost parallel to the direction gives a cross product too short to
    // normalise, so it is drawn again, up to 4 times. The fallback crosses with right, or with up
    // when the direction itself lies close to x.
    for (int attempt = 0; attempt < 4; ++attempt) {
        Vector3 axis = Vector3::Cross(direction, RandomUnitVector());
        if (axis.sqrMagnitude() > 1e-6f) return axis.normalized();
    }
    return Vector3::Cross(direction, std::fabs(direction.x) < 0.9f ? Vector3::right : Vector3::up)
        .normalized();
}
}  // namespace

OffsetPath OffsetPath::Punch(Vector3 strength, float durationSeconds, int vibrato, float elasticity) {
    OffsetPath path;
    path.smooth_ = true;
    const int swings = Swings(durationSeconds, vibrato, 1);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    path.points_.assign(1, Vector3::zero);
    for (int k = 0; k < swings; ++k) {
        // For 4 swings, strength 1 and elasticity 0.5 the points are 1, -0.375, 0.5 and -0.125:
        // decay runs 1, 0.75, 0.5, 0.25, and the odd swings are turned round and scaled by
        // elasticity.
        const float decay = float(swings - k) / float(swings);
        const float side = k % 2 == 0 ? 1.0f : -elasticity;
        path.points_.push_back(strength * (decay * side));
    }
    path.points_.push_back(Vector3::zero);
    return path;
}

OffsetPath OffsetPath::Shake(Vector3 strength, float durationSeconds, int vibrato, float randomness,
                             bool fadeOut, ShakeRandomnessMode mode) {
    OffsetPath path;
    const int swings = Swings(durationSeconds, vibrato, 2);
    const bool harmonic = mode == ShakeRandomnessMode::Harmonic;
    // Harmonic mode halves the spread, so a randomness of 90 turns each step by at most 45 degrees
    // away from the exact opposite.
    const float spread = std::clamp(randomness, 0.0f, 180.0f) * (harmonic ? 0.5f : 1.0f);
    int axes[3];
    int axisCount = 0;
    // The number of moving axes selects how directions are made below: a sign for one, an angle in
    // the plane for two, a vector in space for three. With none, each point is zero.
    for (int i = 0; i < 3; ++i) {
        if (strength[i] != 0.0f) axes[axisCount++] = i;
    }
    path.points_.assign(1, Vector3::zero);
    float sign = Random::value() < 0.5f ? 1.0f : -1.0f;
    float angle = Random::Range(0.0f, 360.0f);
    Vector3 direction = RandomUnitVector();
    for (int k = 0; k < swings; ++k) {
        const float x = float(k) / float(swings);
        float amplitude = 1.0f;
        // Halfway through, the linear fade leaves 0.5 of the strength and the harmonic one about
        // 0.71, as the cosine falls slowly at first.
        if (fadeOut) amplitude = harmonic ? std::cos(x * Mathf::PI * 0.5f) : 1.0f - x;
        Vector3 unit;
        if (axisCount == 1) {
            if (k > 0) sign = -sign;
            // One axis has no direction to vary, so the spread shortens the swing instead: at 90
            // the length lies between 0.5 and 1, and the sign still alternates.
            unit[axes[0]] = sign * (1.0f - spread / 180.0f * Random::value());
        } else if (axisCount == 2) {
            if (k > 0) angle += 180.0f + Random::Range(-spread, spread);
            unit[axes[0]] = std::cos(angle * Mathf::Deg2Rad);
            unit[axes[1]] = std::sin(angle * Mathf::Deg2Rad);
        } else if (axisCount == 3) {
            if (k > 0) {
                // Tilting the reversed direction about an axis perpendicular to it makes the drawn
                // angle the true angle from the opposite; about any other axis the tilt would be
                // smaller.
                direction =
                    Quaternion::AngleAxis(Random::Range(-spread, spread), RandomPerpendicular(direction)) *
                    -direction;
            }
            unit = direction;
        }
        path.points_.push_back(Vector3::Scale(unit, strength) * amplitude);
    }
    path.points_.push_back(Vector3::zero);
    return path;
}

Vector3 OffsetPath::At(float t) const {
    // The negated test also sends a NaN time to zero, before it could be turned into an index.
    if (!(t > 0.0f) || t >= 1.0f) return Vector3::zero;
    const int segments = int(points_.size()) - 1;
    const float scaled = t * float(segments);
    // With 5 segments, t 0.5 gives 2.5, so k is 2 and u is 0.5. The min keeps k + 1 inside the
    // list when a t just below 1 rounds up to the segment count.
    const int k = std::min(int(scaled), segments - 1);
    float u = scaled - float(k);
    if (smooth_) u = 0.5f - 0.5f * std::cos(u * Mathf::PI);
    return Vector3::LerpUnclamped(points_[k], points_[k + 1], u);
}

float OffsetPath::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) length += Vector3::Distance(points_[i - 1], points_[i]);
    return length;
}

}  // namespace engine::tween::detail
