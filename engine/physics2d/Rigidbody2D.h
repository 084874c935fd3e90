#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/ColliderDistance2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

class b2Body;

namespace engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
// Bit flags; combine with |.
enum class RigidbodyConstraints2D {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(int(a) | int(b));
}
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

// A Box2D body moved by the 2D physics step. It owns its b2Body while its object is active;
// the colliders on its object and below become its fixtures. Dynamic bodies write their pose
// back to the transform after each step (position x and y, rotation about z; z and the other
// rotations stay). Moving the transform teleports the body before the next step or query.
// Units: world units, seconds, degrees (angular velocity in degrees per second), mass in kg.
class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool value);
    // A body that is not simulated takes part in nothing: no steps, contacts or queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);

    // With useAutoMass off (the default) the mass is this value whatever the collider areas;
    // with it on, mass is the sum of each collider's density times its area.
    float mass() const;
    void SetMass(float value);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool value);
    // Linear and angular damping (per second).
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float value);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D value);
    bool freezeRotation() const {
        return (int(constraints_) & int(RigidbodyConstraints2D::FreezeRotation)) != 0;
    }
    void SetFreezeRotation(bool value);
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D value);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D value);
    // Material for attached colliders that have none of their own.
    Ref<PhysicsMaterial2D> sharedMaterial() const { return material_; }
    void SetSharedMaterial(const Ref<PhysicsMaterial2D>& material);

    // Units per second, world space.
    Vector2 velocity() const;
    void SetVelocity(const Vector2& value);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose (world units, degrees about z); setting it teleports body and transform.
    Vector2 position() const;
    void SetPosition(const Vector2& value);
    float rotation() const;
    void SetRotation(float degrees);
    // Centre of mass in the body's local space and in world space.
    Vector2 centerOfMass() const;
    Vector2 worldCenterOfMass() const;
    float inertia() const;

    // Force: applied over the next step (N). Impulse: changes the velocity at once (N s).
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    // The force in the body's local axes.
    void AddRelativeForce(const Vector2& relativeForce, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(const Vector2& force, const Vector2& worldPosition,
                            ForceMode2D mode = ForceMode2D::Force);
    // N m (Force) or N m s (Impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the pose during the next step (through velocity, so contacts respond);
    // the velocity it had before returns after that step.
    void MovePosition(const Vector2& worldPosition);
    void MoveRotation(float degrees);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    // As of the last physics step, through any attached collider.
    bool IsTouching(const Collider2D& collider) const;
    bool IsTouchingLayers(int layerMask = ~0) const;
    bool OverlapPoint(const Vector2& point) const;
    ColliderDistance2D Distance(const Collider2D& collider) const;
    // Colliders attached to this body (enabled ones), in registration order.
    int GetAttachedColliders(std::vector<Collider2D*>& results) const;
    int attachedColliderCount() const;

    // Point and vector conversions between the body's local space and world space.
    Vector2 GetPoint(const Vector2& worldPoint) const;
    Vector2 GetRelativePoint(const Vector2& localPoint) const;
    Vector2 GetVector(const Vector2& worldVector) const;
    Vector2 GetRelativeVector(const Vector2& localVector) const;
    // Velocity of a world point carried by the body (units per second).
    Vector2 GetPointVelocity(const Vector2& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;
    void ApplyType();
    void ApplyDamping();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    Ref<PhysicsMaterial2D> material_;
    // Kept while there is no b2Body (inactive object) and given to it when it is made.
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;  // degrees per second
    bool startAsleep_ = false;

    // Physics world state, managed by PhysicsWorld2D.
    int registryIndex_ = -1;
    b2Body* body_ = nullptr;
    bool massDirty_ = true;
    Vector2 lastPosition_;  // transform pose as last synced or written back
    float lastAngle_ = 0.0f;
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;  // degrees
    bool restoreVelocity_ = false;
    Vector2 savedVelocity_;
    float savedAngularVelocity_ = 0.0f;  // radians per second
    Vector2 frozenPosition_;
    std::vector<Collider2D*> attachedColliders_;  // non-owning, kept by PhysicsWorld2D
};

}  // namespace engine
