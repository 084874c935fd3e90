#pragma once

namespace engine {

// A joint's motor: it drives the joint at `motorSpeed` (degrees per second; positive turns the
// driven body counter-clockwise) using at most `maxMotorTorque` (N m).
struct JointMotor2D {
    float motorSpeed = 0.0f;
    float maxMotorTorque = 10000.0f;
};

}  // namespace engine
