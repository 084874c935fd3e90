/*
 * Carries one side's view of a touching pair into the contact callbacks. The other collider and
 * body are held through Ref and looked up on each call, while velocities, impulse and contact
 * points are plain stored values.
 */
#include "engine/physics3d/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {

Collision::Collision(Collider* other, Rigidbody* otherBody, Vector3 relativeVelocity, Vector3 impulse,
                     std::vector<ContactPoint> contacts)
    : collider_(other),
      rigidbody_(otherBody),
      relativeVelocity_(relativeVelocity),
      impulse_(impulse),
      contacts_(std::move(contacts)) {}

Collider* Collision::collider() const {
    return collider_.get();
}
Rigidbody* Collision::rigidbody() const {
    return rigidbody_.get();
}

GameObject* Collision::gameObject() const {
    // The body wins over the collider: a hit on a child collider reports the object that holds the
    // Rigidbody.
    if (Rigidbody* body = rigidbody_.get()) return &body->gameObject();
    if (Collider* other = collider_.get()) return &other->gameObject();
    return nullptr;
}

Transform* Collision::transform() const {
    GameObject* object = gameObject();
    return object ? &object->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    // Three contacts allow 0 to 2; with no contacts every index throws.
    if (index < 0 || index >= contactCount()) {
        throw ArgumentOutOfRangeError("Collision.GetContact: index " + std::to_string(index) + " outside " +
                                      std::to_string(contactCount()) + " contacts");
    }
    return contacts_[index];
}

}  // namespace engine
