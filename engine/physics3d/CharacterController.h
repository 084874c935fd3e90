#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/CollisionFlags.h"

namespace engine {

// An upright capsule moved only by Move: it slides along what it hits, climbs steps up to
// stepOffset and slopes up to slopeLimit, and is never moved by the simulation. Other bodies
// collide with it as with a kinematic body, and triggers report it. Each obstacle a Move runs
// into is reported to the object's components through OnControllerColliderHit after the move.
// Sizes are local and follow the world scale (radius by the larger horizontal scale).
class CharacterController : public Collider {
public:
    float slopeLimit = 45.0f;        // degrees from the horizontal that can be walked up
    float stepOffset = 0.3f;         // world units
    float skinWidth = 0.08f;         // gap kept to obstacles, world units
    float minMoveDistance = 0.001f;  // shorter moves are skipped

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    // Full height including both caps.
    float height() const { return height_; }
    void SetHeight(float value);

    // Moves by `motion` (world units) and returns where it touched things. Call from game code,
    // never from inside a contact callback of this controller's own move.
    CollisionFlags Move(const Vector3& motion);
    // Moves horizontally at `speed` units per second for this frame, with gravity applied.
    bool SimpleMove(const Vector3& speed);
    // True when the last Move ended with a collision below.
    bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // Displacement of the last Move divided by its frame's deltaTime, units per second.
    Vector3 velocity() const { return velocity_; }

protected:
    std::unique_ptr<physics3d::ColliderShape> BuildShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    bool WalkableAt(physics3d::PhysicsWorld& world, Vector3 point, Vector3 normal) const;

    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0.0f;  // SimpleMove's vertical speed, units per second
    bool moving_ = false;
};

}  // namespace engine
