/*
 * Keeps a body's settings in fields and passes them to a Box2D body while one exists, so values
 * set on an inactive object are not lost. Enabling and disabling only register with or leave
 * PhysicsWorld2D; SyncBody is the call that brings the b2Body into line with the transform and
 * pending changes. Many reads, and the force methods, call it first so that a transform moved
 * since the last step counts. Mass changes are not applied at once but flagged in massDirty_.
 * Angles are degrees on this side and radians in Box2D.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

namespace {
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Takes the angle from where the rotated x axis points in the xy plane, so the result lies in -180
// to 180 degrees and a pure tilt about x reads as 0.
float ZAngle(const Transform& transform) {
    Vector3 right = transform.rotation() * Vector3::right;
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
    // Covers a body destroyed while still registered, which would leave the world holding a
    // dangling pointer. Find can return null, and then there is no world to leave.
    if (registryIndex_ >= 0) {
        if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveBody(*this);
    }
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld2D::Get().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    // Unlike the destructor this does not look at registryIndex_, so RemoveBody has to accept a
    // body that OnDisable has already taken out.
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveBody(*this);
}

void Rigidbody2D::ApplyType() {
    if (!body_) return;
    switch (bodyType_) {
        case RigidbodyType2D::Dynamic:
            body_->SetType(b2_dynamicBody);
            break;
        case RigidbodyType2D::Kinematic:
            body_->SetType(b2_kinematicBody);
            break;
        case RigidbodyType2D::Static:
            body_->SetType(b2_staticBody);
            break;
    }
    // Box2D recomputes mass data from the fixtures when the type changes, which discards a mass
    // set by hand, so it must be applied again.
    massDirty_ = true;
}

void Rigidbody2D::ApplyDamping() {
    if (!body_) return;
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    ApplyType();
}

void Rigidbody2D::SetIsKinematic(bool value) {
    // False means Dynamic whatever the type was before, so a Static body becomes Dynamic too.
    SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated_ = value;
    // Disabling takes the fixtures out of the broad phase and drops their contacts, but the b2Body
    // itself stays and keeps its settings.
    if (body_) body_->SetEnabled(value);
}

float Rigidbody2D::mass() const {
    if (!useAutoMass_) return mass_;
    // A pending mass or collider change must reach the b2Body before its mass is read. The
    // const_cast is needed because syncing updates cached state, though the caller only asked a
    // question.
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    // Box2D reports mass 0 for static and kinematic bodies, so those fall back to the stored
    // value.
    return body_ && body_->GetType() == b2_dynamicBody ? body_->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float value) {
    // Zero and negative masses are raised to 0.0001, which keeps the inverse mass finite.
    mass_ = std::max(value, 1e-4f);
    massDirty_ = true;
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass_ = value;
    // Fixture densities change with the mode, so attached colliders rebuild.
    for (Collider2D* c : attachedColliders_) c->MarkShapeChanged();
    massDirty_ = true;
}

void Rigidbody2D::SetDrag(float value) {
    // Negative damping would add speed at every step, so it is cut off at 0.
    drag_ = std::max(0.0f, value);
    ApplyDamping();
}

void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag_ = std::max(0.0f, value);
    ApplyDamping();
}

void Rigidbody2D::SetGravityScale(float value) {
    gravityScale_ = value;
    if (body_) body_->SetGravityScale(value);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D value) {
    constraints_ = value;
    if (body_) {
        // Only the rotation flag has a Box2D counterpart; the position flags are just stored here.
        // Changing fixed rotation makes Box2D recompute the mass data, hence the dirty flag.
        body_->SetFixedRotation(freezeRotation());
        massDirty_ = true;
    }
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    // Clears the rotation bit and then sets it if asked, leaving the position bits alone:
    // FreezePosition (3) with true gives 7, and 7 with false gives 3 again.
    int flags = int(constraints_) & ~int(RigidbodyConstraints2D::FreezeRotation);
    if (value) flags |= int(RigidbodyConstraints2D::FreezeRotation);
    SetConstraints(RigidbodyConstraints2D(flags));
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D value) {
    sleepMode_ = value;
    // A live body can only be allowed or forbidden to sleep, so both start modes look the same to
    // it. Starting asleep matters only before the b2Body is made.
    if (body_)
        body_->SetSleepingAllowed(value != RigidbodySleepMode2D::NeverSleep);
    else
        startAsleep_ = value == RigidbodySleepMode2D::StartAsleep;
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D value) {
    collisionDetection_ = value;
    // Box2D already sweeps dynamic bodies against static ones; the bullet flag adds the sweep
    // against other dynamic bodies, at extra cost.
    if (body_) body_->SetBullet(value == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(const Ref<PhysicsMaterial2D>& material) {
    material_ = material;
}

Vector2 Rigidbody2D::velocity() const {
    // While a b2Body exists its value is the current one; the field holds only what was last
    // stored and does not follow the simulation here.
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(const Vector2& value) {
    velocity_ = value;
    if (body_) body_->SetLinearVelocity(ToB2(value));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (body_) {
        // The transform may have moved since the last step, and the b2Body would still report the
        // old place.
        PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
        return FromB2(body_->GetPosition());
    }
    return Vector2(transform().position());
}

void Rigidbody2D::SetPosition(const Vector2& value) {
    Transform& t = transform();
    Vector3 current = t.position();
    // The transform is written first because SyncBody carries its pose to the b2Body; z is kept
    // since physics knows only x and y.
    t.SetPosition(Vector3(value.x, value.y, current.z));
    if (body_) PhysicsWorld2D::Get().SyncBody(*this);
}

float Rigidbody2D::rotation() const {
    if (body_) {
        PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
        return body_->GetAngle() * Mathf::Rad2Deg;
    }
    return ZAngle(transform());
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform& t = transform();
    // The shortest turn from the present angle, within -180 to 180. Going from 10 to 350 degrees
    // gives a remainder of -20, not 340. Turning by a difference instead of setting an angle keeps
    // any tilt about the other axes.
    float delta = std::remainder(degrees - ZAngle(t), 360.0f);
    t.SetRotation(Quaternion::AngleAxis(delta, Vector3::forward) * t.rotation());
    if (body_) {
        // Syncing comes first so that GetPosition below is current. The transform cannot hold
        // whole turns, so without the second call a request for 725 degrees would read back as 5.
        PhysicsWorld2D::Get().SyncBody(*this);
        // Keep the unwrapped angle the caller asked for.
        body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    }
}

Vector2 Rigidbody2D::centerOfMass() const {
    if (!body_) return Vector2::zero;
    PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    return FromB2(body_->GetLocalCenter());
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    return FromB2(body_->GetWorldCenter());
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0.0f;
    PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    b2Vec2 c = body_->GetLocalCenter();
    // Box2D gives inertia about the body origin. Subtracting mass times the squared offset moves
    // it to the centre of mass: with mass 2 and centre (3, 0), 18 is taken off.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    // Without a b2Body the force is dropped, not kept for later, and static and kinematic bodies
    // do not respond to forces.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // The mass must be the one asked for before an impulse turns into velocity.
    PhysicsWorld2D::Get().SyncBody(*this);
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(const Vector2& relativeForce, ForceMode2D mode) {
    if (!body_) return;
    // The local axes turn with the body, so its angle must be current before the vector is rotated
    // to world space. AddForce then filters out bodies that are not dynamic.
    PhysicsWorld2D::Get().SyncBody(*this);
    AddForce(FromB2(body_->GetWorldVector(ToB2(relativeForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(const Vector2& force, const Vector2& worldPosition, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // The lever arm runs from the centre of mass to worldPosition, so pose and mass data both have
    // to be current. The true flags wake a sleeping body, which would otherwise ignore the force.
    PhysicsWorld2D::Get().SyncBody(*this);
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
    else
        body_->ApplyForce(ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    PhysicsWorld2D::Get().SyncBody(*this);
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(const Vector2& worldPosition) {
    // Only records the request; a second call before the step replaces the first. The optional
    // tells "no request" apart from a move to the origin.
    movePosition_ = worldPosition;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
}

void Rigidbody2D::Sleep() {
    // Putting a body to sleep also clears its velocities and pending forces in Box2D, so
    // velocity() reads zero afterwards.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const {
    // Without a b2Body this is false, so IsAwake() is true for an inactive object.
    return body_ && !body_->IsAwake();
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
    // No sync here, unlike OverlapPoint and Distance: contacts come from the last step, and moving
    // the body now would not refresh them.
    for (Collider2D* c : attachedColliders_) {
        if (c->IsTouching(collider)) return true;
    }
    return false;
}

bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
    for (Collider2D* c : attachedColliders_) {
        if (c->IsTouchingLayers(layerMask)) return true;
    }
    return false;
}

bool Rigidbody2D::OverlapPoint(const Vector2& point) const {
    // Registration is tested instead of body_, because the sync also serves the collider list read
    // below.
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    for (Collider2D* c : attachedColliders_) {
        if (c->OverlapPoint(point)) return true;
    }
    return false;
}

ColliderDistance2D Rigidbody2D::Distance(const Collider2D& collider) const {
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    ColliderDistance2D best;
    for (Collider2D* c : attachedColliders_) {
        ColliderDistance2D d = c->Distance(collider);
        // The first valid result is taken whatever its distance, then only a strictly smaller one
        // replaces it. With no valid result, or no colliders, the default-constructed value is
        // returned.
        if (d.isValid && (!best.isValid || d.distance < best.distance)) best = d;
    }
    return best;
}

int Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& results) const {
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    // Replaces whatever the caller's vector held. The copied pointers stay non-owning.
    results = attachedColliders_;
    return int(results.size());
}

int Rigidbody2D::attachedColliderCount() const {
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().SyncBody(const_cast<Rigidbody2D&>(*this));
    return int(attachedColliders_.size());
}

Vector2 Rigidbody2D::GetPoint(const Vector2& worldPoint) const {
    // Rotates the offset from the body back by its angle; scale plays no part. At position (1, 0)
    // and 90 degrees, world point (1, 2) has offset (0, 2) and becomes local (2, 0).
    float a = rotation() * Mathf::Deg2Rad;
    Vector2 d = worldPoint - position();
    return {std::cos(a) * d.x + std::sin(a) * d.y, -std::sin(a) * d.x + std::cos(a) * d.y};
}

Vector2 Rigidbody2D::GetRelativePoint(const Vector2& localPoint) const {
    // Inverse of GetPoint: with the same pose, local (2, 0) turns into (0, 2) and lands on (1, 2).
    return position() + GetRelativeVector(localPoint);
}

Vector2 Rigidbody2D::GetVector(const Vector2& worldVector) const {
    float a = rotation() * Mathf::Deg2Rad;
    return {std::cos(a) * worldVector.x + std::sin(a) * worldVector.y,
            -std::sin(a) * worldVector.x + std::cos(a) * worldVector.y};
}

Vector2 Rigidbody2D::GetRelativeVector(const Vector2& localVector) const {
    float a = rotation() * Mathf::Deg2Rad;
    return {std::cos(a) * localVector.x - std::sin(a) * localVector.y,
            std::sin(a) * localVector.x + std::cos(a) * localVector.y};
}

Vector2 Rigidbody2D::GetPointVelocity(const Vector2& worldPoint) const {
    if (!body_) return Vector2::zero;
    // Linear velocity plus the share from spin about the centre of mass, so it grows with distance
    // from that centre.
    return FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

// The numbers here and in the tables below repeat the enum values in the header and have to change
// with them.
ENGINE_REFLECT_ENUM(RigidbodyType2D, "engine.RigidbodyType2D",
                    {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
ENGINE_REFLECT_ENUM(ForceMode2D, "engine.ForceMode2D", {{"Force", 0}, {"Impulse", 1}});
ENGINE_REFLECT_FLAGS(RigidbodyConstraints2D, "engine.RigidbodyConstraints2D",
                     {{"None", 0},
                      {"FreezePositionX", 1},
                      {"FreezePositionY", 2},
                      {"FreezePosition", 3},
                      {"FreezeRotation", 4},
                      {"FreezeAll", 7}});
ENGINE_REFLECT_ENUM(RigidbodySleepMode2D, "engine.RigidbodySleepMode2D",
                    {{"NeverSleep", 0}, {"StartAwake", 1}, {"StartAsleep", 2}});
ENGINE_REFLECT_ENUM(CollisionDetectionMode2D, "engine.CollisionDetectionMode2D",
                    {{"Discrete", 0}, {"Continuous", 1}});

// Run-time state (velocities) is not data: clones start at rest, as on the platform.
ENGINE_REFLECT(Rigidbody2D, "engine.Rigidbody2D") {
    type.Base<Component>();
    type.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType);
    type.Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated);
    type.Property("useAutoMass", &Rigidbody2D::useAutoMass, &Rigidbody2D::SetUseAutoMass);
    // With useAutoMass on, the getter yields the computed mass of a dynamic body, not the stored
    // field.
    type.Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass);
    type.Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag);
    type.Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag);
    type.Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale);
    type.Property("constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints);
    // A second view of one bit of constraints. Values read from one body agree, so writing both to
    // another gives the same flags in either order.
    type.Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::SetFreezeRotation);
    type.Property("sleepMode", &Rigidbody2D::sleepMode, &Rigidbody2D::SetSleepMode);
    type.Property("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode,
                  &Rigidbody2D::SetCollisionDetectionMode);
    type.Property("sharedMaterial", &Rigidbody2D::sharedMaterial, &Rigidbody2D::SetSharedMaterial);
    type.Method("SetBodyType", &Rigidbody2D::SetBodyType);
    type.Method("SetSimulated", &Rigidbody2D::SetSimulated);
    type.Method("SetIsKinematic", &Rigidbody2D::SetIsKinematic);
    type.Method("SetGravityScale", &Rigidbody2D::SetGravityScale);
    type.Method("SetAngularVelocity", &Rigidbody2D::SetAngularVelocity);
    type.Method("Sleep", &Rigidbody2D::Sleep);
    type.Method("WakeUp", &Rigidbody2D::WakeUp);
}

}  // namespace engine
