/*
 * Turns component calls into operations on the Bullet body in a BodySlot, which PhysicsWorld also
 * works on. The slot and body exist from construction, so mass, velocities and constraints can be
 * set before OnEnable registers the component. Pose is read and written through the Transform,
 * while MovePosition, MoveRotation and angular acceleration wait in the slot for the world's next
 * step.
 */
#include "engine/physics3d/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using physics3d::FromBt;
using physics3d::PhysicsWorld;
using physics3d::ToBt;

Rigidbody::Rigidbody() : slot_(std::make_unique<physics3d::BodySlot>()) {
    slot_->body->setUserPointer(this);
    PhysicsWorld::ApplyBodyFlags(*this);
}

Rigidbody::~Rigidbody() {
    // Covers destruction without an earlier OnDisable. Existing() avoids creating a world during
    // teardown.
    if (slot_->registered) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveBody(*this);
    }
}

float Rigidbody::mass() const {
    return slot_->mass;
}

void Rigidbody::SetMass(float kilograms) {
    // Bullet takes a mass of zero to mean an immovable body, so SetMass(0) stores 1e-7 instead.
    slot_->mass = std::max(kilograms, 1e-7f);
    PhysicsWorld::UpdateInertia(*this);
}

bool Rigidbody::isKinematic() const {
    return slot_->kinematic;
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the current value again must not clear velocities or wake a sleeping body.
    if (slot_->kinematic == value) return;
    slot_->kinematic = value;
    if (value) {
        // Written straight to Bullet because SetVelocity already ignores this body: the kinematic
        // flag is set above.
        slot_->body->setLinearVelocity(btVector3(0, 0, 0));
        slot_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (PhysicsWorld* world = PhysicsWorld::Existing(); world && slot_->registered)
        world->BodyKindChanged(*this);
    else
        PhysicsWorld::ApplyBodyFlags(*this);
    // Runs after the flag has changed, so WakeUp picks ACTIVE_TAG and the body can fall asleep
    // again later.
    if (!value) WakeUp();
}

RigidbodyConstraints Rigidbody::constraints() const {
    return slot_->constraints;
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    slot_->constraints = value;
    // Must come first, since the products below read the factors it sets. With Y frozen the linear
    // factor is (1, 0, 1), so a velocity of (3, -5, 2) becomes (3, 0, 2).
    PhysicsWorld::ApplyConstraints(*this);
    // Frozen axes lose their current motion too.
    btVector3 linear = slot_->body->getLinearVelocity() * slot_->body->getLinearFactor();
    btVector3 angular = slot_->body->getAngularVelocity() * slot_->body->getAngularFactor();
    slot_->body->setLinearVelocity(linear);
    slot_->body->setAngularVelocity(angular);
}

Vector3 Rigidbody::velocity() const {
    return FromBt(slot_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (slot_->kinematic) return;
    slot_->body->setLinearVelocity(ToBt(value) * slot_->body->getLinearFactor());
    // A zero velocity is stored without waking, so stopping a sleeping body leaves it asleep.
    if (value.sqrMagnitude() > 0.0f) slot_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(slot_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (slot_->kinematic) return;
    slot_->body->setAngularVelocity(ToBt(radiansPerSecond) * slot_->body->getAngularFactor());
    if (radiansPerSecond.sqrMagnitude() > 0.0f) slot_->body->activate(true);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
void Rigidbody::SetPosition(const Vector3& value) {
    // Only the transform is written here; PhysicsWorld::Sync carries it into Bullet before a step
    // or query.
    transform().SetPosition(value);
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::SetRotation(const Quaternion& value) {
    transform().SetRotation(value);
}

Vector3 Rigidbody::centerOfMass() const {
    // Pending attachment changes can shift the centre, so they are applied before it is read. An
    // unregistered body returns what the slot last held.
    if (slot_->registered) PhysicsWorld::Get().EnsureAttachments();
    return FromBt(slot_->centerOfMass);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // The local centre already includes the scale, so only rotation and position are applied:
    // centre (1, 0, 0), turned 180 degrees about Y at position (10, 0, 0), gives (9, 0, 0).
    return position() + rotation() * centerOfMass();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // A zero force returns before activate, so calling this every step with no input lets the body
    // sleep.
    if (slot_->kinematic || force.sqrMagnitude() == 0.0f) return;
    btRigidBody& body = *slot_->body;
    body.activate(true);
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration
            // of 3 on 2 kg is applied as a force of 6.
            body.applyCentralForce(f * slot_->mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses the axis locks that Bullet applies to forces
            // and impulses, so the factor is applied here.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (slot_->kinematic || torque.sqrMagnitude() == 0.0f) return;
    btRigidBody& body = *slot_->body;
    body.activate(true);
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
        case ForceMode::Acceleration:
            // Converting this to a torque takes the inertia tensor, not one mass factor, so it is
            // summed for the next step: (0, 1, 0) and then (0, 2, 0) leave (0, 3, 0).
            slot_->pendingAngularAcceleration += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (slot_->kinematic || force.sqrMagnitude() == 0.0f) return;
    btRigidBody& body = *slot_->body;
    body.activate(true);
    btVector3 f = ToBt(force);
    // Bullet wants the offset from the centre of mass in world axes, not the world point. A force
    // (0, 3, 0) at offset (2, 0, 0) gives a torque of (0, 0, 6).
    btVector3 arm = ToBt(position - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * slot_->mass, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels for the linear part only; the resulting spin still depends on mass
            // and inertia.
            body.applyImpulse(f * slot_->mass, arm);
            break;
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    // The flag tells a pending move from none, as any position is a valid target. A second call
    // before the step replaces the first.
    slot_->hasMovePosition = true;
    slot_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    slot_->hasMoveRotation = true;
    slot_->moveRotation = rotation;
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds angular velocity cross offset to the linear velocity: linear (1, 0, 0), angular (0, 0,
    // 2) and offset (0, 3, 0) give (-5, 0, 0).
    return FromBt(slot_->body->getVelocityInLocalPoint(ToBt(worldPoint - worldCenterOfMass())));
}

void Rigidbody::Sleep() {
    btRigidBody& body = *slot_->body;
    if (!slot_->kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // The forced call is needed because setActivationState does not leave DISABLE_DEACTIVATION,
    // the state WakeUp gives kinematic bodies.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody& body = *slot_->body;
    // A kinematic body must stay active, since Bullet skips sleeping ones when deriving velocity
    // from their motion.
    body.forceActivationState(slot_->kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
}

bool Rigidbody::IsSleeping() const {
    return slot_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

void Rigidbody::OnTransformParentChanged() {
    // A new parent can change which body a collider belongs to. Marking is enough; the attachments
    // are rebuilt later.
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->MarkTopologyDirty();
}

// Values must match the enum, combinations included: 14 is 2 + 4 + 8, 112 is 16 + 32 + 64, and 126
// is both.
ENGINE_REFLECT_FLAGS(RigidbodyConstraints, "engine.RigidbodyConstraints",
                     {{"None", 0},
                      {"FreezePositionX", 2},
                      {"FreezePositionY", 4},
                      {"FreezePositionZ", 8},
                      {"FreezeRotationX", 16},
                      {"FreezeRotationY", 32},
                      {"FreezeRotationZ", 64},
                      {"FreezePosition", 14},
                      {"FreezeRotation", 112},
                      {"FreezeAll", 126}});
ENGINE_REFLECT_ENUM(ForceMode, "engine.ForceMode",
                    {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});

// Properties go through setters because Bullet must be told of the change; plain fields are read
// before each step.
ENGINE_REFLECT(Rigidbody, "engine.Rigidbody") {
    type.Base<Component>();
    type.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    type.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    type.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    type.Method("WakeUp", &Rigidbody::WakeUp);
    type.Method("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine
