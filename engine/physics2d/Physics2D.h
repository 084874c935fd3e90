#pragma once
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/ColliderDistance2D.h"
#include "engine/physics2d/ContactFilter2D.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace engine {

class Collider2D;

// The 2D physics world's settings and queries. One Box2D world serves the whole run: objects
// leaving with their scene take their bodies with them, DontDestroyOnLoad ones keep theirs.
// Every query first syncs moved transforms into the world, so it sees the current placement
// without waiting for a step. Queries and changes are legal anywhere on the main thread:
// contact callbacks run after the step, never inside Box2D.
// Units: world units, seconds, degrees; depth is the collider object's world z.
class Physics2D {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float INF = std::numeric_limits<float>::infinity();

    static inline Vector2 gravity{0.0f, -9.81f};  // units per second squared
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;
    // Whether the layer-mask queries (not the ContactFilter2D ones) see trigger colliders.
    static inline bool queriesHitTriggers = true;
    // Whether a ray starting inside a collider hits it (at distance 0).
    static inline bool queriesStartInColliders = true;
    // Whether disabling or destroying a collider sends the exit callbacks of its contacts.
    static inline bool callbacksOnDisable = true;
    // Off: the fixed step does not simulate; call Simulate yourself.
    static inline bool autoSimulation = true;

    // Steps the world by `step` seconds and raises the contact callbacks. False (nothing done)
    // for a step of 0 or less.
    static bool Simulate(float step);
    // Pushes transform changes into the world now (queries and steps do this themselves).
    static void SyncTransforms();

    // The collider at a point; with several, the one with the lowest depth.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers,
                                    float minDepth = -INF, float maxDepth = INF);
    // All colliders at the point, by increasing depth.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers,
                                                    float minDepth = -INF, float maxDepth = INF);
    static int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results);

    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers,
                                     float minDepth = -INF, float maxDepth = INF);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     int layerMask = DefaultRaycastLayers,
                                                     float minDepth = -INF, float maxDepth = INF);
    static int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results);

    // A box of `size` centred at `center`, turned `angle` degrees counter-clockwise.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle,
                                  int layerMask = DefaultRaycastLayers, float minDepth = -INF,
                                  float maxDepth = INF);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  int layerMask = DefaultRaycastLayers, float minDepth = -INF,
                                                  float maxDepth = INF);
    static int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                          std::vector<Collider2D*>& results);
    // The axis-aligned box with corners a and b.
    static std::vector<Collider2D*> OverlapAreaAll(Vector2 pointA, Vector2 pointB,
                                                   int layerMask = DefaultRaycastLayers);

    // Colliders overlapping `collider` now (not itself, nor those on its own body), in broad-phase
    // order. Results are cleared first; returns the count. A disabled collider overlaps nothing.
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results);

    // The first hit along the ray (direction need not be unit length; a zero direction only
    // finds colliders containing the origin). Distance INF casts without end.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INF,
                                int layerMask = DefaultRaycastLayers, float minDepth = -INF,
                                float maxDepth = INF);
    // Every hit along the ray, nearest first, one per collider.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = INF,
                                                int layerMask = DefaultRaycastLayers, float minDepth = -INF,
                                                float maxDepth = INF);
    static int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance = INF);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
    // A 3D ray (a camera's) against 2D colliders, each taken as lying in the plane z = its
    // object's world z. Hits nearest first; `distance` along the ray. For pointer raycasters.
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = INF,
                                           int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = INF,
                                                           int layerMask = DefaultRaycastLayers);

    static bool IsTouching(const Collider2D& a, const Collider2D& b);
    static bool IsTouchingLayers(const Collider2D& collider, int layerMask = AllLayers);
    static ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b);

    // Layer pairs through ProjectSettings::collisionMatrix2D(); applies to contacts and triggers
    // (queries use their own masks).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layer collision mask of a layer (bit j: collides with layer j).
    static int GetLayerCollisionMask(int layer);
    // Two colliders that never make contacts or trigger reports with each other.
    static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

    // Back to the defaults above (tests).
    static void ResetSettings();
};

}  // namespace engine
