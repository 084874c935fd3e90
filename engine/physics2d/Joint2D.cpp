/*
 * Ties a joint component's life to the physics world's registry of joints. Enabling adds it, while
 * disabling, destroying and the destructor take it out. Changed values pass through
 * MarkJointChanged, which flags a rebuild and leaves the making of the Box2D joint to the world.
 */
#include "engine/physics2d/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Joint2D::~Joint2D() {
    // An index below 0 means the joint is not registered. Find may return null, in which case
    // there is nothing left to remove it from.
    if (registryIndex_ >= 0) {
        if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveJoint(*this);
    }
}

void Joint2D::SetConnectedBody(const Ref<Rigidbody2D>& body) {
    connectedBody_ = body;
    reportedSelfJoint_ = false;
    OnConnectedBodyChanged();
    MarkJointChanged();
}

void Joint2D::SetEnableCollision(bool value) {
    enableCollision_ = value;
    MarkJointChanged();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

Vector2 Joint2D::GetReactionForce(float timeStep) const {
    // Box2D takes the inverse step: 0.02 s is passed as 50. The negated test also catches NaN.
    if (!joint_ || !(timeStep > 0)) return Vector2::zero;
    b2Vec2 f = joint_->GetReactionForce(1.0f / timeStep);
    return {f.x, f.y};
}

float Joint2D::GetReactionTorque(float timeStep) const {
    if (!joint_ || !(timeStep > 0)) return 0.0f;
    return joint_->GetReactionTorque(1.0f / timeStep);
}

// A joint needs a body of its own, as the platform's joints require one.
void Joint2D::Awake() {
    if (!GetComponent<Rigidbody2D>()) gameObject().AddComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
    PhysicsWorld2D::Get().AddJoint(*this);
}

void Joint2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveJoint(*this);
}

void Joint2D::OnDestroy() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveJoint(*this);
}

void Joint2D::MarkJointChanged() {
    needsBuild_ = true;
    // An unregistered joint keeps just the flag, so the change is not lost before it is enabled.
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().JointChanged(*this);
}

ENGINE_REFLECT(Joint2D, "engine.Joint2D") {
    type.Base<Behaviour>();
    type.Property("connectedBody", &Joint2D::connectedBody, &Joint2D::SetConnectedBody);
    type.Property("enableCollision", &Joint2D::enableCollision, &Joint2D::SetEnableCollision);
}

}  // namespace engine
