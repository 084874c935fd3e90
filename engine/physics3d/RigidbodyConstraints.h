#pragma once

namespace engine {

// Axes a Rigidbody may not move along or turn about (world axes), combinable with |.
enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(int(a) & int(b));
}
// True when every axis of `flags` is frozen in `constraints`.
constexpr bool HasConstraint(RigidbodyConstraints constraints, RigidbodyConstraints flags) {
    return (int(constraints) & int(flags)) == int(flags);
}

}  // namespace engine
