#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/ForceMode.h"
#include "engine/physics3d/RigidbodyConstraints.h"

namespace engine {

namespace physics3d {
class PhysicsWorld;
struct BodySlot;
}  // namespace physics3d

// A 3D rigid body. The colliders on its object and on descendants without a body of their own
// move with it. A dynamic body is moved by the simulation and writes its pose back to the
// transform after each fixed step; a kinematic body follows its transform (or MovePosition)
// and pushes dynamic bodies without being pushed. Units: kilograms, world units, seconds;
// angular values in radians (per second); vectors in world space unless named relative.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Read before every step.
    float drag = 0.0f;  // linear damping per second (velocity loses drag * dt of itself)
    float angularDrag = 0.05f;
    bool useGravity = true;
    float maxAngularVelocity = 7.0f;  // radians per second

    float mass() const;
    // Kilograms; values at or below zero are clamped to a tiny positive mass.
    void SetMass(float kilograms);
    bool isKinematic() const;
    // Switching to kinematic clears the velocities; switching back wakes the body.
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const;
    void SetConstraints(RigidbodyConstraints value);

    // Velocity of the centre of mass, units per second. Setting it wakes the body.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    // The body's pose (its object's world placement); setting it teleports body and transform.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    // Centre of mass in the object's local space (world scale), and in world space.
    Vector3 centerOfMass() const;
    Vector3 worldCenterOfMass() const;

    // Forces act at the centre of mass; a non-zero one wakes the body. Ignored when kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    // The force in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: it also turns the body about its centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Moves the body during the next fixed step: a kinematic body sweeps there and pushes
    // what is in the way; a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    // Velocity of the body at a world point (linear plus angular part).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // A sleeping body does not move until woken: by WakeUp, a force, a velocity, a contact
    // with a moving body, or a change of the static collider it rests on.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

private:
    friend class physics3d::PhysicsWorld;
    std::unique_ptr<physics3d::BodySlot> slot_;
};

}  // namespace engine
