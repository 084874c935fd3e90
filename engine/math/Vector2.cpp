/*
 * Implements the out-of-line Vector2 operations; lengths are compared squared where possible,
 * leaving the square root to the paths that need a direction.
 */
#include "engine/math/Vector2.h"

#include <ostream>

#include "engine/math/SmoothDampStep.h"

namespace engine {

Vector2 Vector2::normalized() const {
    float length = magnitude();
    return length > 1e-5f ? *this / length : zero;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // The zero test also prevents a division by zero below. A negative delta skips the arrival
    // test and moves away from target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    // From (0, 0) to (3, 4) with delta 2, the unit direction (0.6, 0.8) gives (1.2, 1.6).
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-30f) return 0.0f;
    // atan2 keeps small angles precise where acos of the dot product would not.
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // From (1, 0) to (0, -1) the cross product is -1, so 90 becomes -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothDampStep(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime, Dot);
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
