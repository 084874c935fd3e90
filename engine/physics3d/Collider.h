#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/RaycastHit.h"

namespace engine {

class Rigidbody;
namespace physics3d {
class PhysicsWorld;
struct ColliderShape;
struct ColliderSlot;
}  // namespace physics3d

// Base of the 3D colliders. A collider moves with the nearest Rigidbody on its object or an
// ancestor; without one it is a static collider that follows its transform. Shapes follow the
// transform's world scale (lossyScale; a negative component acts as its absolute value).
// Positions and sizes are world units (engine/math/Units.h). Disabling the component takes the
// collider out of the simulation and out of every query.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter/Stay/Exit instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape at the current transform (also for a disabled
    // collider); a collider without a usable shape gives a zero box at its position.
    Bounds bounds() const;
    // Casts a ray against this collider alone (false when disabled or missed); maxDistance in
    // world units along ray.direction.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The point of bounds() nearest to `position` (position itself when inside).
    Vector3 ClosestPointOnBounds(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

protected:
    Collider();
    // Builds the Bullet shape for world scale `scale` (components may be negative), centred
    // on the shape's own origin; nullptr when the parameters give no usable shape.
    virtual std::unique_ptr<physics3d::ColliderShape> BuildShape(Vector3 scale) const = 0;
    // Offset of the shape's origin in the collider's local space, before scale.
    virtual Vector3 ShapeCenter() const { return Vector3::zero; }
    // A parameter changed: the shape is rebuilt before the next step or query, and bodies
    // resting against the old or new shape wake up.
    void MarkShapeDirty();

private:
    friend class physics3d::PhysicsWorld;
    bool isTrigger_ = false;
    std::unique_ptr<physics3d::ColliderSlot> slot_;
};

}  // namespace engine
