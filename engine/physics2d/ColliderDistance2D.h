#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// The closest points of two colliders (world units). `distance` is negative by the
// penetration depth when they overlap; `normal` points from A towards B.
struct ColliderDistance2D {
    Vector2 pointA;
    Vector2 pointB;
    Vector2 normal;
    float distance = 0.0f;
    bool isOverlapped = false;
    bool isValid = false;  // false when a collider has no shape in the world (disabled, empty)
};

}  // namespace engine
