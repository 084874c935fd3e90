#pragma once
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/QueryTriggerInteraction.h"
#include "engine/physics3d/RaycastHit.h"

namespace engine {

class Collider;

// Global settings and queries of the 3D physics. Queries see the current transforms (they
// sync first). Distances in world units; an infinite maxDistance means unlimited. Layer masks
// have bit i for layer i; the collision matrix is ProjectSettings::collisionMatrix3D().
class Physics {
public:
    static constexpr int IGNORE_RAYCAST_LAYER = 1 << 2;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~IGNORE_RAYCAST_LAYER;
    static constexpr int ALL_LAYERS = ~0;

    // Acceleration of every body that uses gravity, units per second squared; read each step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
    static inline bool queriesHitTriggers = true;

    // The first hit along the ray. A ray starting inside a collider does not hit that collider.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITY_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = INFINITY_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITY_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = INFINITY_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = INFINITY_DISTANCE,
        int layerMask = DEFAULT_RAYCAST_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hits written into `results` (at most its size), nearest first; returns how
    // many. The rest of `results` is left as it was.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                               float maxDistance = INFINITY_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere / box (halfExtents in world units, turned by
    // orientation), in no particular order.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
        int layerMask = ALL_LAYERS, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether the two colliders, placed at the given poses (their transforms' positions and
    // rotations, scale as now), overlap; if so, `direction` (unit) and `distance` give the
    // shortest translation of A that separates them. Disabled colliders work too.
    static bool ComputePenetration(Collider& colliderA, Vector3 positionA, Quaternion rotationA,
                                   Collider& colliderB, Vector3 positionB, Quaternion rotationB,
                                   Vector3& direction, float& distance);

    // Pushes transform changes to the physics world now (queries and steps do it themselves).
    static void SyncTransforms();
    // Layers that never collide nor report contacts (edits the 3D collision matrix; pairs
    // already touching are filtered again at once).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static constexpr float INFINITY_DISTANCE = 1e30f;
};

}  // namespace engine
