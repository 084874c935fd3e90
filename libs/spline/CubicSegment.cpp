#include "libs/spline/CubicSegment.h"

namespace libs::spline {

using engine::Vector3;

Vector3 CubicSegment::Point(float u) const {
    float v = 1.0f - u;
    return p0 * (v * v * v) + p1 * (3.0f * v * v * u) + p2 * (3.0f * v * u * u) + p3 * (u * u * u);
}

Vector3 CubicSegment::Derivative(float u) const {
    float v = 1.0f - u;
    return (p1 - p0) * (3.0f * v * v) + (p2 - p1) * (6.0f * v * u) + (p3 - p2) * (3.0f * u * u);
}

namespace {
// Vector3::normalized gives up below 1e-5; small curves still have a direction.
bool TryUnit(const Vector3& v, Vector3& out) {
    float length = v.magnitude();
    if (!(length > 1e-12f)) return false;
    out = v / length;
    return true;
}
}  // namespace

Vector3 CubicSegment::Direction(float u) const {
    Vector3 out;
    if (TryUnit(Derivative(u), out)) return out;
    // A zero handle stalls the curve at an end; the neighbourhood still has a direction.
    constexpr float STEP = 1e-3f;
    float a = u - STEP < 0.0f ? 0.0f : u - STEP;
    float b = u + STEP > 1.0f ? 1.0f : u + STEP;
    if (TryUnit(Point(b) - Point(a), out)) return out;
    if (TryUnit(p3 - p0, out)) return out;
    return Vector3::zero;
}

CubicSegment CubicSegment::Line(const Vector3& a, const Vector3& b) {
    return {a, Vector3::LerpUnclamped(a, b, 1.0f / 3.0f), Vector3::LerpUnclamped(a, b, 2.0f / 3.0f), b};
}

}  // namespace libs::spline
