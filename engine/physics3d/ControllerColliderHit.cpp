/*
 * Describes one obstacle met during a character move, with the hit geometry stored as plain
 * values. The controller and collider are held through Ref, and the body, object and transform are
 * derived from the collider on each call, giving null once it is gone.
 */
#include "engine/physics3d/ControllerColliderHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/CharacterController.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {

ControllerColliderHit::ControllerColliderHit(CharacterController* controller, Collider* collider,
                                             Vector3 point, Vector3 normal, Vector3 moveDirection,
                                             float moveLength)
    : controller_(controller),
      collider_(collider),
      point_(point),
      normal_(normal),
      moveDirection_(moveDirection),
      moveLength_(moveLength) {}

CharacterController* ControllerColliderHit::controller() const {
    return controller_.get();
}
Collider* ControllerColliderHit::collider() const {
    return collider_.get();
}

Rigidbody* ControllerColliderHit::rigidbody() const {
    Collider* hit = collider_.get();
    // Null also for a static collider.
    return hit ? hit->attachedRigidbody() : nullptr;
}

GameObject* ControllerColliderHit::gameObject() const {
    Collider* hit = collider_.get();
    // This is the collider's own object, even when its Rigidbody sits on an ancestor, unlike
    // Collision::gameObject.
    return hit ? &hit->gameObject() : nullptr;
}

Transform* ControllerColliderHit::transform() const {
    Collider* hit = collider_.get();
    return hit ? &hit->transform() : nullptr;
}

}  // namespace engine
