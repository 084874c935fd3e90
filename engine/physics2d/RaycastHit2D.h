#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// One ray cast hit, world units. Empty (false) when nothing was hit. A ray that starts
// inside a collider hits it at distance 0 with the normal against the ray.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    Vector2 centroid;  // where the cast shape's centre was at the hit (the point, for rays)
    float distance = 0.0f;
    float fraction = 0.0f;  // of the cast length; 0 for an infinite cast

    explicit operator bool() const;
    // The hit collider's body and transform, or nullptr.
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
