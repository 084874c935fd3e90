#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

// One point of a collision, as seen from `otherCollider` (the receiving side): the normal
// points from `collider` (the other one) towards `otherCollider`. World units; impulses in
// mass x units / s from the step that produced the contact.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0.0f;  // negative while the shapes overlap
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;
    Vector2 relativeVelocity;  // collider's body velocity minus otherCollider's, before the step
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
};

}  // namespace engine
