/*
 * Offers ray, overlap and penetration queries as static calls over the one PhysicsWorld, and
 * drives that world from the fixed step. Raycast overloads funnel into two world calls, and the
 * overlap calls build a temporary Bullet shape and test it at a pose. Layer collision settings
 * live in ProjectSettings, so they can be changed before a world exists. Two frame hooks,
 * registered during static initialization, step the world and later deliver its contacts.
 */
#include "engine/physics3d/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using physics3d::PhysicsWorld;
using physics3d::ToBt;

namespace {

bool HitsTriggers(QueryTriggerInteraction triggers) {
    // The global setting is read at each query, so a change applies from the next call on.
    if (triggers == QueryTriggerInteraction::UseGlobal) return Physics::queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// The 3D step runs after the 2D one (order 0); its contacts after the 2D contacts (order 10).
const int stepHook = FrameHooks::Add(
    FramePhase::FixedStep,
    [] {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Step(Time::fixedDeltaTime);
    },
    1, "physics3d step");
const int contactHook = FrameHooks::Add(
    FramePhase::FixedStep,
    [] {
        // Callbacks run at order 11, after the step at order 1 has finished, so game code never
        // runs from here in the middle of a step.
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->ReportContacts();
    },
    11, "physics3d contacts");

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().RayCast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), true,
                                hits);
    // On a miss the caller's hit keeps its old contents.
    if (hits.empty()) return false;
    hit = std::move(hits.front());
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().RayCast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), false,
                                hits);
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    // Hits that don't fit are dropped: 5 hits with room for 3 return 3. With fewer hits than room,
    // the entries past the count stay untouched.
    int count = int(std::min(hits.size(), results.size()));
    for (int i = 0; i < count; ++i) results[i] = std::move(hits[i]);
    return count;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    // A zero or negative radius becomes a tiny sphere, so the query still has a shape to test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform pose(btQuaternion::getIdentity(), ToBt(position));
    return PhysicsWorld::Get().Overlap(sphere, pose, layerMask, HitsTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
    // Signs are ignored and flat sides get a minimum thickness: (-1, 0, 2) becomes (1, 0.0001, 2).
    btVector3 half(std::max(std::abs(halfExtents.x), 1e-4f), std::max(std::abs(halfExtents.y), 1e-4f),
                   std::max(std::abs(halfExtents.z), 1e-4f));
    btBoxShape box(half);
    // The margin shrinks with the thinnest side so that it stays well inside the box: a half
    // extent of 0.1 gives 0.02, and from 0.2 upward the 0.04 cap applies.
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
    return PhysicsWorld::Get().Overlap(box, ToBt(center, orientation), layerMask, HitsTriggers(triggers));
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // This runs the full overlap and builds its list, so it costs as much as OverlapSphere.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

bool Physics::ComputePenetration(Collider& colliderA, Vector3 positionA, Quaternion rotationA,
                                 Collider& colliderB, Vector3 positionB, Quaternion rotationB,
                                 Vector3& direction, float& distance) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // Pending changes are synced before the shapes and their current poses are read, as the
    // offsets below are derived from both.
    world.SyncForQuery();
    physics3d::ColliderShape* shapeA = world.EnsureShape(colliderA);
    physics3d::ColliderShape* shapeB = world.EnsureShape(colliderB);
    // Both outputs are cleared before the first return, so a collider without a shape leaves
    // zeros.
    direction = Vector3::zero;
    distance = 0.0f;
    if (!shapeA || !shapeB) return false;
    // The shapes' own offsets (their centres) relative to their transforms, moved to the given poses.
    auto placed = [](Collider& collider, Vector3 position, Quaternion rotation) {
        btTransform current = PhysicsWorld::ShapeWorldPose(collider);
        btTransform object = ToBt(collider.transform().position(), collider.transform().rotation());
        // Undoing the object's pose leaves the shape's local offset, which the given pose then
        // places. Without rotation, an object at x = 10 with its shape at 10.5 has offset 0.5, so
        // a requested x = 3 puts the shape at 3.5.
        return ToBt(position, rotation) * (object.inverse() * current);
    };
    btVector3 push;
    if (!world.Penetration(*shapeA->shape, placed(colliderA, positionA, rotationA), *shapeB->shape,
                           placed(colliderB, positionB, rotationB), push, distance)) {
        return false;
    }
    // The direction is set only when the shapes overlap; otherwise it stays zero.
    direction = physics3d::FromBt(push);
    return true;
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncForQuery();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= ProjectSettings::LAYER_COUNT || layer2 < 0 ||
        layer2 >= ProjectSettings::LAYER_COUNT) {
        throw ArgumentOutOfRangeError("Physics.IgnoreLayerCollision: layers must be 0..31");
    }
    // This is a reference to the project's own matrix, so the edits below change the setting
    // itself.
    auto& matrix = ProjectSettings::collisionMatrix3D();
    // Each layer has a row of bits, and both mirrored bits are written to keep the matrix
    // symmetric. Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    auto set = [&](int row, int column) {
        if (ignore)
            matrix[row] &= ~(1u << column);
        else
            matrix[row] |= 1u << column;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // Pairs that already exist were filtered by the old matrix, so they are filtered again.
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RefilterPairs();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= ProjectSettings::LAYER_COUNT || layer2 < 0 ||
        layer2 >= ProjectSettings::LAYER_COUNT) {
        throw ArgumentOutOfRangeError("Physics.GetIgnoreLayerCollision: layers must be 0..31");
    }
    // A set bit means the layers collide, hence the negation. One row is enough because
    // IgnoreLayerCollision writes both.
    return !((ProjectSettings::collisionMatrix3D()[layer1] >> layer2) & 1u);
}

ENGINE_REFLECT_ENUM(QueryTriggerInteraction, "engine.QueryTriggerInteraction",
                    {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}});

}  // namespace engine
