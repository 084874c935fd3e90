#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/ContactPoint2D.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// A collision as one side receives it in OnCollisionEnter2D/Stay2D/Exit2D: `collider` is the
// other (incoming) collider, `otherCollider` the receiver's own. The engine builds one per side
// and callback; it lives for the callback only (it is an Object so scene-bound listeners can
// take it as their argument). Exit carries no contacts.
class Collision2D : public Object {
public:
    Collision2D() = default;

    Collider2D* collider() const { return collider_.get(); }
    Collider2D* otherCollider() const { return otherCollider_.get(); }
    Rigidbody2D* rigidbody() const;
    Rigidbody2D* otherRigidbody() const;
    // The incoming collider's object and transform (nullptr once it is gone).
    GameObject* gameObject() const;
    Transform* transform() const;
    const std::vector<ContactPoint2D>& contacts() const { return contacts_; }
    int contactCount() const { return int(contacts_.size()); }
    // Contact `index`; out of range throws ArgumentOutOfRangeError.
    const ContactPoint2D& GetContact(int index) const;
    // The incoming collider's body velocity minus the receiver's, before the step (units / s).
    Vector2 relativeVelocity() const { return relativeVelocity_; }
    bool enabled = true;

    // Engine side: filled by the physics world before delivery.
    void Set(Collider2D* incoming, Collider2D* receiver, Vector2 relativeVelocity,
             std::vector<ContactPoint2D> contacts);

private:
    Ref<Collider2D> collider_;
    Ref<Collider2D> otherCollider_;
    Vector2 relativeVelocity_;
    std::vector<ContactPoint2D> contacts_;
};

}  // namespace engine
