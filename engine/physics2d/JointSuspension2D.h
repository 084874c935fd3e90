#pragma once

namespace engine {

// A wheel joint's spring along its suspension axis. `angle` is the world angle of the axis in
// degrees (90: vertical), read when the joint is created.
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2.0f;  // Hz; 0 makes the suspension rigid
    float angle = 90.0f;
};

}  // namespace engine
