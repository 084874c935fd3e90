/*
 * Answers a hit's questions through its collider reference alone: once that yields null, the hit
 * tests false and its body and transform are nullptr.
 */
#include "engine/physics2d/RaycastHit2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

RaycastHit2D::operator bool() const {
    return collider.get() != nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider.get();
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
