#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// What OnCollisionEnter/Stay/Exit receive: the other side of a touching pair and its contact
// points. Built after the physics step; valid during the callback (its getters read null once
// the other side is destroyed).
class Collision {
public:
    // The other collider.
    Collider* collider() const;
    // The other collider's body, nullptr when it is static.
    Rigidbody* rigidbody() const;
    // The other body's object when it has a body, else the other collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;
    // Velocity of the other side minus this side's (units per second) before the step.
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    // Sum of the contact impulses on this side in the last step (N·s); zero for an exit.
    Vector3 impulse() const { return impulse_; }
    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return int(contacts_.size()); }
    // Throws ArgumentOutOfRangeError outside 0 .. contactCount() - 1.
    const ContactPoint& GetContact(int index) const;

    // Filled by the physics world.
    Collision(Collider* other, Rigidbody* otherBody, Vector3 relativeVelocity, Vector3 impulse,
              std::vector<ContactPoint> contacts);

private:
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
    std::vector<ContactPoint> contacts_;
};

}  // namespace engine
