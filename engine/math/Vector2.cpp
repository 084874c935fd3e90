#include "engine/math/Vector2.h"

#include <ostream>

namespace engine {

Vector2 Vector2::normalized() const {
    float length = magnitude();
    return length > 1e-5f ? *this / length : zero;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-30f) return 0.0f;
    // atan2 keeps small angles precise where acos of the dot product would not.
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 originalTarget = target;
    Vector2 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sqrChange = change.sqrMagnitude();
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    target = current - change;
    Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = target + (change + temp) * decay;
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
