#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// One ray-cast result, in world space. It holds a Ref to the collider, so a kept hit reads a
// null collider once that collider is destroyed.
struct RaycastHit {
    Vector3 point;
    // Unit surface normal at the hit, facing the side the ray came from.
    Vector3 normal;
    // Along the ray from its origin, world units.
    float distance = 0.0f;
    Ref<Collider> collider;
    // The triangle's position in the mesh's triangle list (index / 3) for a non-convex
    // MeshCollider; -1 for every other collider.
    int triangleIndex = -1;
    // UV0 interpolated at the hit for a non-convex MeshCollider whose mesh has UVs; else (0, 0).
    Vector2 textureCoord;
    // Weights of the hit triangle's three vertices (sum 1); zero when triangleIndex is -1.
    Vector3 barycentricCoordinate;

    // The collider's body at the time of the call (nullptr for static colliders or a dead hit).
    Rigidbody* rigidbody() const;
    // The body's transform when there is a body, else the collider's (nullptr for a dead hit).
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace engine
