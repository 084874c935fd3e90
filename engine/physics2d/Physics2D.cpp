/*
 * Turns the static physics calls into work for the single PhysicsWorld2D. Queries pack their
 * arguments into a QueryFilter and a world-space shape, then let the world fill a result list; the
 * single-result forms take the front of the matching "All" list. Two fixed-step hooks step the
 * world and then raise contacts, and Simulate does both by hand. Layer collision rules live in the
 * project settings' matrix, whereas ignored collider pairs are held by the world.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

namespace {

using QueryFilter = PhysicsWorld2D::QueryFilter;

// Depth is tested only when at least one bound is finite, so the default -INF to INF skips it; a
// minDepth of 2 alone gives the range 2 to INF.
QueryFilter MaskFilter(int layerMask, float minDepth, float maxDepth) {
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.includeTriggers = Physics2D::queriesHitTriggers;
    filter.useDepth = std::isfinite(minDepth) || std::isfinite(maxDepth);
    filter.minDepth = minDepth;
    filter.maxDepth = maxDepth;
    return filter;
}

// Triggers follow the filter here, not queriesHitTriggers. With useNormalAngle the result points
// at the caller's ContactFilter2D, so it must not outlive that object; the callers below use it
// within a single call.
QueryFilter FromContactFilter(const ContactFilter2D& contact) {
    QueryFilter filter;
    filter.layerMask = contact.useLayerMask ? contact.layerMask : ~0;
    filter.includeTriggers = contact.useTriggers;
    filter.useDepth = contact.useDepth;
    filter.outsideDepth = contact.useOutsideDepth;
    filter.minDepth = contact.minDepth;
    filter.maxDepth = contact.maxDepth;
    filter.contactFilter = contact.useNormalAngle ? &contact : nullptr;
    return filter;
}

// The platform's single-result overlaps and its "All" lists go by increasing depth.
void SortByDepth(std::vector<Collider2D*>& colliders) {
    // The stable sort keeps colliders of equal depth in the order the world reported them.
    std::stable_sort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->transform().position().z < b->transform().position().z;
    });
}

b2PolygonShape Box(Vector2 center, Vector2 size, float angle) {
    b2PolygonShape shape;
    // SetAsBox takes half extents. Negative sizes are folded to positive, and the floor of 1e-4
    // keeps a flat box from collapsing to a line: size (4, 0) gives half extents 2 and 0.0001.
    shape.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f),
                   b2Vec2(center.x, center.y), angle * Mathf::Deg2Rad);
    // Box2D gives polygons a thin skin by default; without this line the query would reach
    // slightly past the requested box.
    shape.m_radius = 0.0f;
    return shape;
}

b2CircleShape Circle(Vector2 center, float radius) {
    b2CircleShape shape;
    shape.m_p = b2Vec2(center.x, center.y);
    // A negative radius becomes 0, which leaves a point query.
    shape.m_radius = std::max(radius, 0.0f);
    return shape;
}

// Box and Circle already hold world coordinates, so their queries need a transform that moves
// nothing.
const b2Transform IDENTITY = [] {
    b2Transform t;
    t.SetIdentity();
    return t;
}();

// Step first (order 0), contacts right after (order 10), in every fixed step.
const int stepHook = FrameHooks::Add(
    FramePhase::FixedStep,
    [] {
        // Only the step depends on autoSimulation; the contact hook below has no such check and
        // runs either way.
        if (Physics2D::autoSimulation) PhysicsWorld2D::Get().Step(Time::fixedDeltaTime);
    },
    0, "physics2d step");
const int contactHook = FrameHooks::Add(
    FramePhase::FixedStep, [] { PhysicsWorld2D::Get().DispatchContacts(); }, 10, "physics2d contacts");

}  // namespace

ENGINE_STATICS_RESET(Physics2D) {
    Physics2D::ResetSettings();
    PhysicsWorld2D::Get().Reset();
}

// Repeats the initial values written in the header, so a changed default has to be edited in both
// places.
void Physics2D::ResetSettings() {
    gravity = Vector2(0.0f, -9.81f);
    velocityIterations = 8;
    positionIterations = 3;
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    callbacksOnDisable = true;
    autoSimulation = true;
}

bool Physics2D::Simulate(float step) {
    // Written as a negated comparison so that NaN is refused along with 0 and negative steps.
    if (!(step > 0)) return false;
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Step(step);
    // Contacts are raised before returning, so a caller stepping by hand need not wait for the
    // fixed-step hook.
    world.DispatchContacts();
    return true;
}

void Physics2D::SyncTransforms() {
    PhysicsWorld2D::Get().SyncTransforms();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    auto all = OverlapPointAll(point, layerMask, minDepth, maxDepth);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask, float minDepth,
                                                    float maxDepth) {
    std::vector<Collider2D*> results;
    PhysicsWorld2D::Get().OverlapPoint(point, MaskFilter(layerMask, minDepth, maxDepth), results);
    SortByDepth(results);
    return results;
}

// Unlike OverlapPointAll, the ContactFilter2D forms do not sort by depth. Whatever the caller's
// vector held is dropped first, so the count covers this query alone.
int Physics2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    PhysicsWorld2D::Get().OverlapPoint(point, FromContactFilter(filter), results);
    return int(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask, float minDepth,
                                     float maxDepth) {
    auto all = OverlapCircleAll(center, radius, layerMask, minDepth, maxDepth);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask,
                                                     float minDepth, float maxDepth) {
    std::vector<Collider2D*> results;
    b2CircleShape shape = Circle(center, radius);
    PhysicsWorld2D::Get().OverlapShape(shape, IDENTITY, MaskFilter(layerMask, minDepth, maxDepth), results);
    SortByDepth(results);
    return results;
}

int Physics2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
    results.clear();
    b2CircleShape shape = Circle(center, radius);
    PhysicsWorld2D::Get().OverlapShape(shape, IDENTITY, FromContactFilter(filter), results);
    return int(results.size());
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask, float minDepth,
                                  float maxDepth) {
    auto all = OverlapBoxAll(center, size, angle, layerMask, minDepth, maxDepth);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask,
                                                  float minDepth, float maxDepth) {
    std::vector<Collider2D*> results;
    b2PolygonShape shape = Box(center, size, angle);
    PhysicsWorld2D::Get().OverlapShape(shape, IDENTITY, MaskFilter(layerMask, minDepth, maxDepth), results);
    SortByDepth(results);
    return results;
}

int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                          std::vector<Collider2D*>& results) {
    results.clear();
    b2PolygonShape shape = Box(center, size, angle);
    PhysicsWorld2D::Get().OverlapShape(shape, IDENTITY, FromContactFilter(filter), results);
    return int(results.size());
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask) {
    // The corners may come in any order: (3, 1) and (-1, 5) give lo (-1, 1) and hi (3, 5), hence
    // centre (1, 3) and size (4, 4).
    Vector2 lo = Vector2::Min(pointA, pointB), hi = Vector2::Max(pointA, pointB);
    return OverlapBoxAll((lo + hi) * 0.5f, hi - lo, 0.0f, layerMask);
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) {
    results.clear();
    PhysicsWorld2D::Get().OverlapCollider(collider, FromContactFilter(filter), results);
    return int(results.size());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                float minDepth, float maxDepth) {
    // Gathers every hit and keeps the front one, so it costs as much as RaycastAll and relies on
    // the world returning hits nearest first.
    auto all = RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth);
    return all.empty() ? RaycastHit2D() : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask, float minDepth, float maxDepth) {
    std::vector<RaycastHit2D> results;
    PhysicsWorld2D::Get().Raycast(origin, direction, distance, MaskFilter(layerMask, minDepth, maxDepth),
                                  results);
    return results;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance) {
    results.clear();
    PhysicsWorld2D::Get().Raycast(origin, direction, distance, FromContactFilter(filter), results);
    return int(results.size());
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    // The direction is left unnormalised and the length goes in as the distance: (0, 0) to (3, 4)
    // casts 5 units. Equal points give a zero direction, which finds only colliders containing
    // that point.
    return Raycast(start, end - start, (end - start).magnitude(), layerMask);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    auto all = GetRayIntersectionAll(ray, distance, layerMask);
    return all.empty() ? RaycastHit2D() : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
    std::vector<RaycastHit2D> results;
    // Infinite bounds switch the depth test off, so colliders at any z can be hit.
    PhysicsWorld2D::Get().RayIntersection(ray, distance, MaskFilter(layerMask, -INF, INF), results);
    return results;
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
    return a.IsTouching(b);
}

bool Physics2D::IsTouchingLayers(const Collider2D& collider, int layerMask) {
    return collider.IsTouchingLayers(layerMask);
}

ColliderDistance2D Physics2D::Distance(const Collider2D& a, const Collider2D& b) {
    return a.Distance(b);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Layers index the matrix rows and serve as shift counts, and shifting a 32-bit value by 32 or
    // more is undefined.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        throw ArgumentOutOfRangeError("layer numbers must be in the range 0 to 31");
    }
    auto& matrix = ProjectSettings::collisionMatrix2D();
    // Both halves of the matrix are written to keep it symmetric: ignoring layers 3 and 5 clears
    // bit 5 in row 3 and bit 3 in row 5. With equal layers the second pass repeats the first
    // harmlessly.
    for (auto [row, column] : {std::pair{layer1, layer2}, std::pair{layer2, layer1}}) {
        if (ignore)
            matrix[size_t(row)] &= ~(1u << column);
        else
            matrix[size_t(row)] |= 1u << column;
    }
    PhysicsWorld2D::Get().SyncTransforms();  // notices the matrix change and refilters
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        throw ArgumentOutOfRangeError("layer numbers must be in the range 0 to 31");
    }
    // A set bit means the layers collide, hence the comparison with 0. Reading one row is enough
    // while the matrix stays symmetric.
    return ((ProjectSettings::collisionMatrix2D()[size_t(layer1)] >> layer2) & 1u) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer >= 32) throw ArgumentOutOfRangeError("layer numbers must be in the range 0 to 31");
    // Bit 31 lands in the sign, so a layer that collides with everything returns -1; test single
    // bits rather than comparing with 0.
    return int(ProjectSettings::collisionMatrix2D()[size_t(layer)]);
}

void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    // Pair ignores are kept apart from the layer matrix, so GetIgnoreLayerCollision does not
    // reflect them.
    PhysicsWorld2D::Get().SetPairIgnored(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return PhysicsWorld2D::Get().PairIgnored(a, b);
}

}  // namespace engine
