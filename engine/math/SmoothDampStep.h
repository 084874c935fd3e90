#pragma once
#include <cmath>

namespace engine::detail {

// One step of the critically damped spring behind every SmoothDamp (floats, Vector2, Vector3):
// the Padé approximation of exp(-omega * dt), the change capped at maxSpeed * smoothTime, and no
// passing the target (it lands on it and stops). `dot` is the inner product of V; time in seconds.
template <class V, class Dot>
V SmoothDampStep(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime,
                 Dot dot) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V originalTarget = target;
    V change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sqrChange = dot(change, change);
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    target = current - change;
    V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    if (dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V{};
    }
    return output;
}

}  // namespace engine::detail
