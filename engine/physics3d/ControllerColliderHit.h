#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class Transform;
class GameObject;

// What OnControllerColliderHit receives: one obstacle a CharacterController::Move ran into.
// World space; valid during the callback.
class ControllerColliderHit {
public:
    CharacterController* controller() const;
    Collider* collider() const;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
    Vector3 point() const { return point_; }
    // Unit surface normal at the point, facing the controller.
    Vector3 normal() const { return normal_; }
    // Unit direction of the motion segment that hit, and how far it got (world units).
    Vector3 moveDirection() const { return moveDirection_; }
    float moveLength() const { return moveLength_; }

    ControllerColliderHit(CharacterController* controller, Collider* collider, Vector3 point, Vector3 normal,
                          Vector3 moveDirection, float moveLength);

private:
    Ref<CharacterController> controller_;
    Ref<Collider> collider_;
    Vector3 point_;
    Vector3 normal_;
    Vector3 moveDirection_;
    float moveLength_ = 0.0f;
};

}  // namespace engine
