#pragma once

namespace engine {

// How Rigidbody::AddForce and AddTorque read their vector.
enum class ForceMode {
    Force = 0,           // newtons (N·m for torque), spread over the next fixed step; uses mass
    Impulse = 1,         // N·s, applied at once; uses mass
    VelocityChange = 2,  // units per second (radians per second for torque), at once; ignores mass
    Acceleration = 5,    // units per second squared, over the next fixed step; ignores mass
};

}  // namespace engine
