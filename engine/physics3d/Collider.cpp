/*
 * Ties a collider component to the physics world: enabling registers it, disabling or destroying
 * removes it, and other changes are passed on as notices. The slot made in the constructor carries
 * the state shared with the world, such as registration, the attached body and the shape's dirty
 * flag. Teardown and change notices do nothing when no world exists.
 */
#include "engine/physics3d/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using physics3d::PhysicsWorld;

Collider::Collider() : slot_(std::make_unique<physics3d::ColliderSlot>()) {}

Collider::~Collider() {
    if (slot_->registered) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveCollider(*this);
    }
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->ColliderModeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (slot_->registered) {
        PhysicsWorld::Get().EnsureAttachments();
        // A character never reports a body, even if its slot holds one.
        return slot_->character ? nullptr : slot_->body;
    }
    // Without registration the slot's body can't be relied on, so the hierarchy is searched
    // instead.
    return GetComponentInParent<Rigidbody>(true);
}

Bounds Collider::bounds() const {
    // This zero box is the result when the collider has no usable shape.
    Bounds result(transform().position(), Vector3::zero);
    PhysicsWorld::Get().ShapeBounds(const_cast<Collider&>(*this), result);
    return result;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!slot_->registered) return false;
    return PhysicsWorld::Get().RayCastCollider(const_cast<Collider&>(*this), ray.origin, ray.direction,
                                               maxDistance, hit);
}

Vector3 Collider::ClosestPointOnBounds(Vector3 position) const {
    return bounds().ClosestPoint(position);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

void Collider::OnTransformParentChanged() {
    // A new parent can mean a different Rigidbody above this collider.
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->ColliderModeChanged(*this);
}

void Collider::MarkShapeDirty() {
    slot_->shapeDirty = true;
}

ENGINE_REFLECT(Collider, "engine.Collider") {
    type.Base<Behaviour>();
    type.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

}  // namespace engine
