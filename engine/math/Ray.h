#pragma once
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

// A half-line from origin along direction, in world space unless stated otherwise.
struct Ray {
    Vector3 origin = Vector3::zero;
    // Length 1 when built by the constructor (zero if given zero); assigning the field
    // directly skips that, so use SetDirection.
    Vector3 direction = Vector3::forward;

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

    void SetDirection(Vector3 value) { direction = value.normalized(); }
    // The point distance units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    // Writes "Origin: (x, y, z), Dir: (x, y, z)".
    friend std::ostream& operator<<(std::ostream& out, const Ray& ray);
};

}  // namespace engine
