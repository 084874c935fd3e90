#pragma once
#include <array>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ContactRule.h"
#include "engine/physics2d/ColliderDistance2D.h"
#include "engine/physics2d/ContactPoint2D.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace engine {

struct Affine2D;
struct ContactFilter2D;
class Collider2D;
class Joint2D;
class Rigidbody2D;
class Transform;

// Engine side of 2D physics (components and Physics2D call it; game code does not). It owns the
// one b2World of the run, every b2Body, fixture and joint in it, and the contact bookkeeping that
// turns Box2D's state into the engine's contact rule:
// - collisions (non-trigger pairs) only when at least one body is dynamic: Box2D's own contacts;
// - trigger reports when one collider is a trigger and at least one of the two belongs to a
//   dynamic or kinematic body: found by our own overlap tests after the step, since Box2D makes
//   no contact for kinematic-static pairs (a static-type Rigidbody2D counts as no body);
// - never for two colliders without bodies.
// Callbacks are gathered after the step and raised by DispatchContacts, never inside Box2D.
// Components register in OnEnable and leave in OnDisable; the world holds non-owning pointers
// to them only while they are registered.
class PhysicsWorld2D {
public:
    static PhysicsWorld2D& Get();
    // nullptr once the process is shutting down (statics destroyed).
    static PhysicsWorld2D* Find();
    ~PhysicsWorld2D();

    b2World& world() { return *world_; }
    b2Body& ground() { return *ground_; }

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    // Ends the collider's contacts (raising their exits when callbacksOnDisable) and drops its fixtures.
    void RemoveCollider(Collider2D& collider, bool raiseExits = true);
    void AddJoint(Joint2D& joint);
    void RemoveJoint(Joint2D& joint);
    // The joint's Box2D joint is remade before the next step or query.
    void JointChanged(Joint2D& joint);
    // Colliders at or below `root` look for their body again before the next step or query.
    void ReattachBelow(Transform& root);
    void ReattachCollider(Collider2D& collider);

    // Brings bodies, fixtures and joints up to date with transforms and component values.
    void SyncTransforms();
    // Only what one collider needs (its body and itself).
    void SyncCollider(const Collider2D& collider);
    void SyncBody(Rigidbody2D& body);

    // Syncs, steps Box2D by `dt` seconds, writes moving bodies back to their transforms and
    // gathers the contact events of the step. Never call it from a Box2D callback.
    void Step(float dt);
    // Raises the gathered events, in the order they were gathered, to both sides of each pair.
    void DispatchContacts();
    // A fresh, empty world (tests); registered components are forgotten.
    void Reset();

    // Queries over fixtures, with the filter a Physics2D call resolved.
    struct QueryFilter {
        int layerMask = ~0;
        bool includeTriggers = true;
        bool useDepth = false;
        bool outsideDepth = false;
        float minDepth = 0, maxDepth = 0;
        // Set for the normal-angle filter of ray casts.
        const ContactFilter2D* contactFilter = nullptr;
        bool Accepts(const Collider2D& collider) const;
    };
    void OverlapPoint(Vector2 point, const QueryFilter& filter, std::vector<Collider2D*>& results);
    void OverlapShape(const b2Shape& shape, const b2Transform& transform, const QueryFilter& filter,
                      std::vector<Collider2D*>& results);
    void OverlapCollider(const Collider2D& collider, const QueryFilter& filter,
                         std::vector<Collider2D*>& results);
    // Hits nearest first, one per collider.
    void Raycast(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter,
                 std::vector<RaycastHit2D>& results);
    void RayIntersection(const Ray& ray, float distance, const QueryFilter& filter,
                         std::vector<RaycastHit2D>& results);
    bool TestPoint(const Collider2D& collider, Vector2 point);
    ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b);

    // Contacts as of the last step.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    void TouchingOf(const Collider2D& collider, std::vector<Collider2D*>& results) const;

    bool LayersCollide(int layerA, int layerB) const;
    bool PairIgnored(const Collider2D& a, const Collider2D& b) const;
    void SetPairIgnored(const Collider2D& a, const Collider2D& b, bool ignore);
    // Box2D filters a pair once, when its fixtures first meet; after a layer or matrix change it
    // must look again.
    void RefilterAll();

private:
    PhysicsWorld2D();
    class Listener;
    friend class Listener;

    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower instance id
        bool trigger = false;
        bool seen = false;
        bool fresh = true;
        Vector2 velocityA, velocityB;        // bodies' velocities before the step
        std::vector<ContactPoint2D> points;  // as seen from a (normal from b towards a)
    };
    enum class Phase { Enter, Stay, Exit };
    struct Pending {
        Phase phase;
        bool trigger;
        Ref<Collider2D> a, b;
        Vector2 velocityA, velocityB;
        std::vector<ContactPoint2D> points;
    };
    using PairKey = physics::ContactPairKey;
    static PairKey KeyOf(const Collider2D& a, const Collider2D& b);

    void CreateWorld();
    void SyncBodyPose(Rigidbody2D& body);
    void SyncColliderShape(Collider2D& collider);
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);
    void RebuildFixtures(Collider2D& collider, const Affine2D& toBody);
    void ApplyMass(Rigidbody2D& body);
    void BuildJoint(Joint2D& joint);
    void DestroyJoint(Joint2D& joint);
    void PreStep(float dt);
    void PostStep(float dt);
    void CollectContacts();
    void Deliver(const Pending& event);
    void DeliverSide(Collider2D& self, Collider2D& other, const Pending& event, bool selfIsA);
    void JointLost(b2Joint& joint);
    void AddTriggerPairs(Collider2D& trigger);
    bool TriggerEligible(const Collider2D& a, const Collider2D& b) const;
    Pair& FindOrAddPair(Collider2D& a, Collider2D& b, bool trigger);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::map<PairKey, Pair> pairs_;
    std::vector<Pending> pending_;
    // The events being dispatched now, and how far; a collider removed meanwhile must not get
    // an exit for a pair whose enter it has not been sent yet.
    std::vector<Pending> dispatching_;
    size_t dispatchIndex_ = 0;
    bool inDispatch_ = false;
    std::set<PairKey> ignoredPairs_;
    // Per step, filled by the contact listener: velocities before the solve and impulses.
    struct ContactSample {
        b2Vec2 velocityA, velocityB;
        float normalImpulse[b2_maxManifoldPoints] = {};
        float tangentImpulse[b2_maxManifoldPoints] = {};
        bool sampledVelocity = false, sampledImpulse = false;
    };
    std::unordered_map<const b2Contact*, ContactSample> samples_;
    std::array<uint32_t, 32> filteredMatrix_{};
    bool stepping_ = false;
};

}  // namespace engine
