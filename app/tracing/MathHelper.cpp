/*
 * Stateless geometry helpers for placing, sampling and measuring strokes. The thresholds guard
 * divisions and scales against near-zero input, so degenerate lines give a defined result.
 */
#include "app/tracing/MathHelper.h"

#include <algorithm>
#include <cmath>

#include "app/tracing/Curve.h"

namespace TraceCurve {

using engine::Vector2;
using engine::Vector3;

// Scale comes first, then rotation, then position: (1,0,0) scaled by 2, turned 180 degrees about z
// and moved by (5,0,0) lands on (3,0,0).
Vector3 MathHelper::TransformPoint(Vector3 point, engine::Quaternion rotation, Vector3 scale,
                                   Vector3 position) {
    return rotation * Vector3::Scale(point, scale) + position;
}

float MathHelper::GetNonZeroValue(float value) {
    if (std::fabs(value) > NON_ZERO) return value;
    // The sign survives, so a mirrored axis stays mirrored; zero itself becomes positive.
    return value >= 0.0f ? NON_ZERO : -NON_ZERO;
}

Vector3 MathHelper::GetNonZeroVector(Vector3 point) {
    return {GetNonZeroValue(point.x), GetNonZeroValue(point.y), GetNonZeroValue(point.z)};
}

int MathHelper::GetCurveSegmentsCount(const Curve& curve) {
    const Vector3 s = curve.Start, st = curve.StartTangent, et = curve.EndTangent, e = curve.End;
    // Squares summed on purpose: the count grows fast with the curve's size, within 16..64.
    const float sum =
        (st - s).sqrMagnitude() + (et - st).sqrMagnitude() + (st - e).sqrMagnitude() + (s - e).sqrMagnitude();
    // The default curve sums to 12, so half is 6 and the count is 16.
    const float half = 0.5f * sum;
    if (!(half > 16.0f)) return 16;  // also catches NaN
    return int(std::min(half, 64.0f));
}

Vector3 MathHelper::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

std::array<Vector2, 2> MathHelper::GetPerpendiculars(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The offset is as long as the squared distance: a = (2,0) and b = (0,0) give (2,-4) and
    // (2,4).
    const Vector2 w{length * d.y, -length * d.x};
    return {a + w, a - w};
}

// Tells which side of the line through a and b holds c; a point exactly on the line gives false.
bool MathHelper::HalfSpace(Vector2 a, Vector2 b, Vector2 c) {
    return (a.y - b.y) * (c.x - b.x) - (a.x - b.x) * (c.y - b.y) > 0.0f;
}

// Returns a signed distance along the direction, not a point, and it may lie beyond lineDir's
// length. A line without length gives 0.
float MathHelper::NearestPointOnLine(Vector3 linePoint, Vector3 lineDir, Vector3 point) {
    const float length = lineDir.magnitude();
    if (length <= 0.00001f) return 0.0f;
    return Vector3::Dot(point - linePoint, lineDir * (1.0f / length));
}

Vector3 MathHelper::NearestPointOnFiniteLine(Vector3 start, Vector3 end, Vector3 point) {
    const Vector3 dir = end - start;
    const float length = dir.magnitude();
    const Vector3 u = length > 0.00001f ? dir * (1.0f / length) : Vector3{};
    // Clamping keeps the result between the ends; when they coincide, u is zero and start is
    // returned.
    const float t = std::clamp(Vector3::Dot(point - start, u), 0.0f, length);
    return start + u * t;
}

float MathHelper::Distance2D(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace TraceCurve
