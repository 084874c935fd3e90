#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// A point of a collision as seen from `thisCollider`, world space. The pointers are valid
// during the contact callback that carries them.
struct ContactPoint {
    Vector3 point;
    // Unit normal pointing from otherCollider towards thisCollider.
    Vector3 normal;
    // Distance between the surfaces; negative while they penetrate.
    float separation = 0.0f;
    // The impulse the solver applied at this point in the last step (N·s), along `normal`.
    Vector3 impulse;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
