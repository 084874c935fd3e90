#include "engine/physics3d/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/ControllerColliderHit.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using physics3d::PhysicsWorld;

namespace {

struct CapsuleSize {
    float radius;
    float halfSegment;  // from the centre to each hemisphere's centre
};

CapsuleSize ScaledCapsule(float radius, float height, Vector3 scale) {
    float r = std::max(std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z)), 1e-4f);
    float h = std::abs(height) * std::abs(scale.y);
    return {r, std::max(h * 0.5f - r, 0.0f)};
}

struct HitRecord {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    Vector3 direction;
    float length;
};

// One move of the capsule centre, with what it ran into.
class Mover {
public:
    Mover(PhysicsWorld& world, CharacterController& controller, CapsuleSize size, float skin,
          float slopeLimit)
        : world_(&world), controller_(&controller), size_(size), skin_(skin), slopeLimit_(slopeLimit) {}

    Vector3 position;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<HitRecord> hits;
    // Where the last Straight move stopped on something (the down pass's landing).
    bool landed = false;
    Vector3 landPoint;
    Vector3 landNormal;

    // Straight along `direction` (unit) for up to `distance`; stops at the first obstacle.
    float Straight(Vector3 direction, float distance) {
        auto hit = Sweep(direction, distance);
        if (!hit.hit) {
            position += direction * distance;
            return distance;
        }
        float travel = std::clamp(hit.distance - skin_, 0.0f, distance);
        position += direction * travel;
        Record(hit, direction, travel);
        landed = true;
        landPoint = hit.point;
        landNormal = hit.normal;
        return travel;
    }

    // Along `motion`, sliding over what it hits: up walkable slopes, along walls.
    void Slide(Vector3 motion) {
        for (int iteration = 0; iteration < 4 && motion.sqrMagnitude() > 1e-12f; ++iteration) {
            float length = motion.magnitude();
            Vector3 direction = motion / length;
            auto hit = Sweep(direction, length);
            if (!hit.hit) {
                position += motion;
                return;
            }
            float travel = std::clamp(hit.distance - skin_, 0.0f, length);
            position += direction * travel;
            Record(hit, direction, travel);
            Vector3 left = direction * (length - travel);
            Vector3 normal = hit.normal;
            if (Vector3::Angle(normal, Vector3::up) > slopeLimit_) {
                // Too steep to walk up: it stops the motion like a wall would.
                normal.y = 0.0f;
                normal = normal.normalized();
                if (normal.sqrMagnitude() == 0.0f) return;
            }
            float into = Vector3::Dot(left, normal);
            motion = into < 0.0f ? left - normal * into : left;
        }
    }

private:
    PhysicsWorld::SweepHit Sweep(Vector3 direction, float distance) {
        // The sweep reaches a little more than one skin further, so an obstacle the skin
        // keeps at bay still counts as touched.
        btTransform from(btQuaternion::getIdentity(), physics3d::ToBt(position));
        return world_->SweepCharacter(*controller_, from, direction, distance + skin_ * 1.25f);
    }

    void Record(const PhysicsWorld::SweepHit& hit, Vector3 direction, float travel) {
        // Below / above the hemisphere centres, with a little slack so that a wall touching
        // a sphere-shaped capsule at its equator counts as a side.
        float slack = 0.1f * size_.radius;
        if (hit.point.y < position.y - size_.halfSegment - slack)
            flags |= CollisionFlags::Below;
        else if (hit.point.y > position.y + size_.halfSegment + slack)
            flags |= CollisionFlags::Above;
        else
            flags |= CollisionFlags::Sides;
        hits.push_back({Ref<Collider>(hit.collider), hit.point, hit.normal, direction, travel});
    }

    PhysicsWorld* world_;
    CharacterController* controller_;
    CapsuleSize size_;
    float skin_;
    float slopeLimit_;
};

}  // namespace

void CharacterController::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeDirty();
}

void CharacterController::SetRadius(float value) {
    radius_ = value;
    MarkShapeDirty();
}

void CharacterController::SetHeight(float value) {
    height_ = value;
    MarkShapeDirty();
}

std::unique_ptr<physics3d::ColliderShape> CharacterController::BuildShape(Vector3 scale) const {
    CapsuleSize size = ScaledCapsule(radius_, height_, scale);
    auto shape = std::make_unique<physics3d::ColliderShape>();
    shape->shape = std::make_unique<btCapsuleShape>(size.radius, size.halfSegment * 2.0f);
    return shape;
}

bool CharacterController::WalkableAt(physics3d::PhysicsWorld& world, Vector3 point, Vector3 normal) const {
    if (Vector3::Angle(normal, Vector3::up) <= slopeLimit) return true;
    // Touching an edge gives a slanted normal: what counts is the surface just beyond the
    // edge, probed by a short ray down into the obstacle.
    Vector3 inward(-normal.x, 0.0f, -normal.z);
    inward = inward.normalized();
    std::vector<RaycastHit> hits;
    world.RayCast(point + Vector3::up * 0.05f + inward * 0.02f, Vector3::down, 0.1f, Physics::ALL_LAYERS,
                  false, false, hits);
    for (const RaycastHit& hit : hits) {
        if (hit.collider.get() == this) continue;
        return Vector3::Angle(hit.normal, Vector3::up) <= slopeLimit;
    }
    return false;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) {
        Log::Warning("CharacterController.Move called on an inactive controller (" +
                     gameObject().HierarchyPath() + ")");
        return CollisionFlags::None;
    }
    if (moving_) {
        Log::Error("CharacterController.Move called from inside its own OnControllerColliderHit (" +
                   gameObject().HierarchyPath() + "); ignored");
        return collisionFlags_;
    }
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero;
        return collisionFlags_;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    if (!world.EnsureShape(*this)) return CollisionFlags::None;

    Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Vector3 offset = Vector3::Scale(center_, scale);
    Vector3 start = t.position() + offset;
    CapsuleSize size = ScaledCapsule(radius_, height_, scale);
    float skin = std::max(skinWidth, 1e-3f);
    Vector3 begin = world.DepenetrateCharacter(*this, start);
    Vector3 across(motion.x, 0.0f, motion.z);
    float rise = std::max(motion.y, 0.0f);
    // Up (the climb of a step plus any upward motion), across, then down again.
    auto attempt = [&](float step) {
        Mover mover(world, *this, size, skin, slopeLimit);
        mover.position = begin;
        float climbed = step + rise > 0.0f ? mover.Straight(Vector3::up, step + rise) : 0.0f;
        float stepped = std::max(climbed - rise, 0.0f);
        if (across.sqrMagnitude() > 1e-12f) mover.Slide(across);
        mover.landed = false;
        float fall = stepped + std::max(-motion.y, 0.0f);
        if (fall > 0.0f) mover.Straight(Vector3::down, fall);
        return mover;
    };
    float step = across.sqrMagnitude() > 1e-12f ? std::max(stepOffset, 0.0f) : 0.0f;
    Mover mover = attempt(step);
    // A step must land on something walkable no higher than stepOffset above the feet;
    // otherwise (a tall edge, a steep slope it would ratchet up) it is redone without stepping.
    float feet = begin.y - size.halfSegment - size.radius;
    if (step > 0.0f && mover.landed && mover.position.y > begin.y + 1e-3f &&
        (mover.landPoint.y > feet + step + skin || !WalkableAt(world, mover.landPoint, mover.landNormal))) {
        mover = attempt(0.0f);
    }

    t.SetPosition(mover.position - offset);
    world.CharacterMoved(*this);
    velocity_ = Time::deltaTime > 0.0f ? (mover.position - start) / Time::deltaTime : Vector3::zero;
    collisionFlags_ = mover.flags;

    moving_ = true;
    std::vector<Ref<Component>> receivers;
    for (auto& component : gameObject().components()) receivers.emplace_back(component.get());
    for (const HitRecord& record : mover.hits) {
        if (!record.collider) continue;
        ControllerColliderHit hit(this, record.collider.get(), record.point, record.normal, record.direction,
                                  record.length);
        for (auto& receiver : receivers) {
            Component* component = receiver.get();
            if (!component) continue;
            Guarded("OnControllerColliderHit", component, [&] { component->OnControllerColliderHit(hit); });
        }
    }
    moving_ = false;
    return collisionFlags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::deltaTime;
    if (isGrounded() && fallSpeed_ < 0.0f) fallSpeed_ = 0.0f;
    fallSpeed_ += Physics::gravity.y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0.0f;
    return isGrounded();
}

ENGINE_REFLECT_FLAGS(CollisionFlags, "engine.CollisionFlags",
                     {{"None", 0}, {"Sides", 1}, {"Above", 2}, {"Below", 4}});

ENGINE_REFLECT(CharacterController, "engine.CharacterController") {
    type.Base<Collider>();
    type.Field("slopeLimit", &CharacterController::slopeLimit);
    type.Field("stepOffset", &CharacterController::stepOffset);
    type.Field("skinWidth", &CharacterController::skinWidth);
    type.Field("minMoveDistance", &CharacterController::minMoveDistance);
    type.Property("center", &CharacterController::center, &CharacterController::SetCenter);
    type.Property("radius", &CharacterController::radius, &CharacterController::SetRadius);
    type.Property("height", &CharacterController::height, &CharacterController::SetHeight);
}

}  // namespace engine
