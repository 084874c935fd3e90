/*
 * Implements the Vector3 operations that take more than componentwise arithmetic. Slerp clamps t
 * and leaves the work to SlerpUnclamped, which blends direction and length separately.
 * ProjectOnPlane builds on Project, and SignedAngle on Angle. Inputs too short to have a usable
 * direction are caught before the divisions.
 */
#include "engine/math/Vector3.h"

#include <ostream>

#include "engine/math/SmoothDampStep.h"

namespace engine {

Vector3 Vector3::normalized() const {
    float length = magnitude();
    return length > 1e-5f ? *this / length : zero;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float lengthA = a.magnitude();
    float lengthB = b.magnitude();
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 from = a / lengthA;
    Vector3 to = b / lengthB;
    float length = lengthA + (lengthB - lengthA) * t;
    float cosine = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
    // Nearly parallel directions leave almost nothing perpendicular to build side from, so the
    // unit vectors are lerped and renormalized instead.
    if (cosine > 0.9999f) return LerpUnclamped(from, to, t).normalized() * length;
    Vector3 side;
    if (cosine < -0.9999f) {
        // Opposite directions: any perpendicular is a shortest path.
        side = Cross(from, up);
        // A from along up gives a zero cross product with up; right is then perpendicular to it.
        if (side.sqrMagnitude() < 1e-6f) side = Cross(from, right);
        side.Normalize();
    } else {
        // Removing the part of to along from leaves the unit direction to turn into. For a = (2,
        // 0, 0), b = (0, 4, 0), t = 0.5, side is (0, 1, 0), the angle 45 degrees and the length 3,
        // giving about (2.12, 2.12, 0).
        side = (to - from * cosine).normalized();
    }
    float angle = std::acos(cosine) * t;
    return (from * std::cos(angle) + side * std::sin(angle)) * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // Equal points return here, which also keeps the division below away from zero. A negative
    // delta skips the snap and moves away from target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-30f) return 0.0f;
    // atan2 keeps small angles precise where acos of the dot product would not.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero;
    return onNormal * (Dot(vector, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    // A zero planeNormal projects to zero, so vector comes back unchanged.
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothDampStep(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime, Dot);
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
