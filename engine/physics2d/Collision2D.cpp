/*
 * Stores what one side of a collision receives and answers questions about it. Set fills the
 * object before delivery; the accessors then resolve the collider references on each call and
 * return null once a collider is gone.
 */
#include "engine/physics2d/Collision2D.h"

#include "engine/base/Error.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Collision2D::Set(Collider2D* incoming, Collider2D* receiver, Vector2 relativeVelocity,
                      std::vector<ContactPoint2D> contacts) {
    collider_ = incoming;
    otherCollider_ = receiver;
    relativeVelocity_ = relativeVelocity;
    // The vector is taken by value and moved, so a caller that passes a temporary pays for no
    // copy.
    contacts_ = std::move(contacts);
}

// Looked up at call time, so it gives the body the collider is attached to now.
Rigidbody2D* Collision2D::rigidbody() const {
    Collider2D* c = collider_.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Rigidbody2D* Collision2D::otherRigidbody() const {
    Collider2D* c = otherCollider_.get();
    return c ? c->attachedRigidbody() : nullptr;
}

GameObject* Collision2D::gameObject() const {
    Collider2D* c = collider_.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    Collider2D* c = collider_.get();
    return c ? &c->transform() : nullptr;
}

const ContactPoint2D& Collision2D::GetContact(int index) const {
    // Negative values are rejected before the cast to size_t would make them huge. With no
    // contacts, every index throws.
    if (index < 0 || index >= int(contacts_.size()))
        throw ArgumentOutOfRangeError("contact index out of range");
    return contacts_[size_t(index)];
}

ENGINE_REFLECT(Collision2D, "engine.Collision2D") {}

}  // namespace engine
