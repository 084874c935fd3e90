/*
 * Ties engine components to one Box2D world: registered bodies, colliders and joints are mirrored
 * as Box2D objects, stepped, and written back to their transforms. Changes mostly mark things
 * dirty; SyncTransforms then brings filters, body poses, fixtures, masses and joints up to date,
 * in that order, before a step and before the overlap and ray queries. Step simulates, then
 * CollectContacts compares what touches now with pairs_ and queues enter, stay and exit events in
 * pending_. Game callbacks for those run later from DispatchContacts, so the caller has to
 * dispatch after stepping; RemoveCollider delivers its own exits directly.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <box2d/b2_distance.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/ContactFilter2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace {

// The world outlives every component in normal runs; at process exit the statics may go first,
// and components leaving after that must not touch it.
PhysicsWorld2D* liveWorld = nullptr;
bool shutDown = false;
// The destructor body runs before the world member is destroyed, so Find already answers null
// while the PhysicsWorld2D is being torn down.
struct Holder {
    std::unique_ptr<PhysicsWorld2D> world;
    ~Holder() {
        shutDown = true;
        liveWorld = nullptr;
    }
};

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Reads back the pointer that RebuildFixtures stores in the fixture. DetachCollider destroys the
// fixtures before a collider leaves the registry, so a fixture in the world does not outlast its
// registration.
Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Angle of the transform about world z, degrees in (-180, 180].
float ZAngle(const Transform& transform) {
    // Turns the x axis by the rotation and measures its projection on the xy plane, so tilt about
    // x or y does not need Euler angles. A quarter turn about z gives right = (0, 1, 0) and
    // atan2(1, 0) = 90 degrees.
    Vector3 right = transform.rotation() * Vector3::right;
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

// Values other than Kinematic and Static, even out-of-range ones, fall through to a dynamic body.
b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Exact overlap of two shapes: Box2D's polygon skin is left out so a query sees the outline
// the collider describes, not the solver's slightly fatter one. Touching counts.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    b2DistanceInput input;
    // Child 0 is the whole shape here, because circles, polygons and edges have a single child. A
    // chain shape would need a loop over its children.
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    // For polygons and edges m_radius is the skin and is dropped; for a circle it is the real
    // radius and has to stay, or the circle would shrink to its centre.
    if (a.GetType() != b2Shape::e_circle) input.proxyA.m_radius = 0.0f;
    if (b.GetType() != b2Shape::e_circle) input.proxyB.m_radius = 0.0f;
    input.transformA = xa;
    input.transformB = xb;
    input.useRadii = true;
    b2SimplexCache cache;
    // A count of 0 tells b2Distance to start cold; the cache is otherwise uninitialised and would
    // be read as a previous result.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // The distance comes from an iterative float computation, so touching shapes may report a hair
    // above 0. The limit of ten epsilons, roughly 1.2e-6, still counts those as overlapping.
    return output.distance < 10.0f * b2_epsilon;
}

// Penetration of two overlapping shapes through Box2D's manifold functions, skins removed.
bool Penetration(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb,
                 Vector2& pointA, Vector2& pointB, Vector2& normal, float& separation) {
    // The input shapes are const and may belong to live fixtures, so the skin is removed on a copy
    // held in the caller's locals. The returned pointer may refer to those locals and must not
    // outlive them. Circles pass through unchanged.
    auto bare = [](const b2Shape& shape, b2PolygonShape& polygon, b2EdgeShape& edge) -> const b2Shape* {
        if (shape.GetType() == b2Shape::e_polygon) {
            polygon = static_cast<const b2PolygonShape&>(shape);
            polygon.m_radius = 0.0f;
            return &polygon;
        }
        if (shape.GetType() == b2Shape::e_edge) {
            edge = static_cast<const b2EdgeShape&>(shape);
            edge.m_radius = 0.0f;
            return &edge;
        }
        return &shape;
    };
    b2PolygonShape polyA, polyB;
    b2EdgeShape edgeA, edgeB;
    const b2Shape* sa = bare(a, polyA, edgeA);
    const b2Shape* sb = bare(b, polyB, edgeB);
    b2Manifold manifold;
    manifold.pointCount = 0;
    bool swapped = false;
    auto type = [](const b2Shape* s) { return s->GetType(); };
    // Box2D has a manifold function for one order of each mixed pair: polygon before circle, edge
    // before circle, edge before polygon. False means there is none for this order, and the caller
    // then tries the shapes the other way round. Edge against edge fails both ways, so Penetration
    // returns false.
    auto collide = [&](const b2Shape* p, const b2Transform& xp, const b2Shape* q,
                       const b2Transform& xq) -> bool {
        auto tp = type(p), tq = type(q);
        if (tp == b2Shape::e_circle && tq == b2Shape::e_circle) {
            b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(p), xp,
                             static_cast<const b2CircleShape*>(q), xq);
        } else if (tp == b2Shape::e_polygon && tq == b2Shape::e_circle) {
            b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(p), xp,
                                      static_cast<const b2CircleShape*>(q), xq);
        } else if (tp == b2Shape::e_polygon && tq == b2Shape::e_polygon) {
            b2CollidePolygons(&manifold, static_cast<const b2PolygonShape*>(p), xp,
                              static_cast<const b2PolygonShape*>(q), xq);
        } else if (tp == b2Shape::e_edge && tq == b2Shape::e_circle) {
            b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(p), xp,
                                   static_cast<const b2CircleShape*>(q), xq);
        } else if (tp == b2Shape::e_edge && tq == b2Shape::e_polygon) {
            b2CollideEdgeAndPolygon(&manifold, static_cast<const b2EdgeShape*>(p), xp,
                                    static_cast<const b2PolygonShape*>(q), xq);
        } else {
            return false;
        }
        return true;
    };
    if (!collide(sa, xa, sb, xb)) {
        swapped = true;
        if (!collide(sb, xb, sa, xa)) return false;
    }
    // No manifold points means no penetration to measure, which can happen for shapes that merely
    // touch. Distance handles this false result with its own contact point.
    if (manifold.pointCount == 0) return false;
    // From here on, 1 and 2 follow the order the manifold was built in, which may be the reverse
    // of a and b; radii and transforms must be passed in that same order.
    const b2Transform& x1 = swapped ? xb : xa;
    const b2Transform& x2 = swapped ? xa : xb;
    const b2Shape* s1 = swapped ? sb : sa;
    const b2Shape* s2 = swapped ? sa : sb;
    b2WorldManifold world;
    world.Initialize(&manifold, x1, s1->m_radius, x2, s2->m_radius);
    int deepest = 0;
    for (int i = 1; i < manifold.pointCount; ++i) {
        // Separation is negative inside an overlap, so the smallest value is the deepest point:
        // -0.2 wins over -0.05.
        if (world.separations[i] < world.separations[deepest]) deepest = i;
    }
    separation = world.separations[deepest];
    Vector2 n = FromB2(world.normal);
    // Box2D reports the midpoint between the two surfaces, so each surface lies half the
    // separation away along the normal. With mid (5, 0), normal (1, 0) and separation -0.2, p1 is
    // (5.1, 0) on the first shape and p2 is (4.9, 0) on the second, 0.2 deep.
    Vector2 mid = FromB2(world.points[deepest]);
    Vector2 p1 = mid - n * (0.5f * separation);
    Vector2 p2 = mid + n * (0.5f * separation);
    // The manifold normal runs from shape 1 to shape 2. After a swap that is from b to a, so it is
    // negated and the points trade places, leaving the caller a normal from a to b in both cases.
    if (swapped) {
        normal = -n;
        pointA = p2;
        pointB = p1;
    } else {
        normal = n;
        pointA = p1;
        pointB = p2;
    }
    return true;
}

// Adapts a callable to Box2D's query interface. It keeps a reference, which is enough because the
// query finishes before QueryAABB returns, and it returns true so that the query visits the
// remaining fixtures too.
template <class F>
class QueryCallback : public b2QueryCallback {
public:
    explicit QueryCallback(F& f) : f_(f) {}
    bool ReportFixture(b2Fixture* fixture) override {
        f_(fixture);
        return true;
    }

private:
    F& f_;
};

// Box2D matches against enlarged boxes in its broad phase, so f can be called for fixtures that
// lie slightly outside the box. Callers follow up with an exact shape or point test. A collider
// with several fixtures may be reported several times.
template <class F>
void QueryAABB(b2World& world, const b2AABB& box, F&& f) {
    QueryCallback<std::remove_reference_t<F>> callback(f);
    world.QueryAABB(&callback, box);
}

}  // namespace

// --- Box2D callbacks: they only record; nothing here reaches game code -------------------------

class PhysicsWorld2D::Listener : public b2ContactFilter,
                                 public b2ContactListener,
                                 public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld2D& world) : world_(world) {}

    // Decides whether Box2D creates or keeps a contact. It uses builtLayer_, the layer last
    // synced, and not the object's current layer, so a change of layer takes effect when
    // SyncColliderShape or RefilterAll updates the field and refilters the fixtures.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) return false;  // triggers are classified by us
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        if (!ca || !cb || ca == cb) return false;
        return world_.LayersCollide(ca->builtLayer_, cb->builtLayer_) && !world_.PairIgnored(*ca, *cb);
    }
    // Records both velocities the first time a contact is seen in a step, before the solver has
    // removed the approach speed. Continuous collision can call this again for the same contact
    // within the step, and the first sample is the one that tells how hard the bodies met.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        ContactSample& sample = world_.samples_[contact];
        if (sample.sampledVelocity) return;
        sample.velocityA = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        sample.velocityB = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        sample.sampledVelocity = true;
    }
    // Keeps the first impulses solved for a contact in this step; later sub-step calls are
    // ignored, matching PreSolve. The array index is the manifold point index, which
    // CollectContacts relies on when it pairs impulses with points.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        ContactSample& sample = world_.samples_[contact];
        if (sample.sampledImpulse) return;
        for (int i = 0; i < impulse->count && i < b2_maxManifoldPoints; ++i) {
            sample.normalImpulse[i] = impulse->normalImpulses[i];
            sample.tangentImpulse[i] = impulse->tangentImpulses[i];
        }
        sample.sampledImpulse = true;
    }
    // Called when Box2D destroys a joint because one of its bodies went away, not when
    // DestroyJoint removes it explicitly.
    void SayGoodbye(b2Joint* joint) override { world_.JointLost(*joint); }
    // Nothing to record: RemoveBody and DetachCollider destroy a collider's fixtures and clear
    // fixtures_ before the body itself is destroyed.
    void SayGoodbye(b2Fixture*) override {}

private:
    PhysicsWorld2D& world_;
};

// --- lifetime -------------------------------------------------------------------------------

PhysicsWorld2D& PhysicsWorld2D::Get() {
    // Created on first use. The function-local static also fixes when the world dies: at process
    // exit, through Holder.
    static Holder holder;
    if (!holder.world) {
        holder.world.reset(new PhysicsWorld2D());
        liveWorld = holder.world.get();
    }
    return *holder.world;
}

// For code that may run during process exit: null once the holder has gone, otherwise the world,
// which is created if it does not exist yet.
PhysicsWorld2D* PhysicsWorld2D::Find() {
    return shutDown ? nullptr : &Get();
}

PhysicsWorld2D::PhysicsWorld2D() {
    CreateWorld();
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The Box2D world goes first, while listener_, to which it holds raw pointers, still exists.
    world_.reset();
    liveWorld = nullptr;
}

// Replaces listener_ before world_, so an existing world has to be destroyed beforehand, as Reset
// does; otherwise it would be left pointing at a freed listener.
void PhysicsWorld2D::CreateWorld() {
    listener_ = std::make_unique<Listener>(*this);
    world_ = std::make_unique<b2World>(ToB2(Physics2D::gravity));
    world_->SetContactFilter(listener_.get());
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    // An immovable body at the origin that stands in for the world when a joint has no connected
    // body.
    ground_ = world_->CreateBody(&def);
    filteredMatrix_ = ProjectSettings::collisionMatrix2D();
}

void PhysicsWorld2D::Reset() {
    // Components still registered (there should be none once the run's objects are gone) forget
    // the world they were in.
    for (Collider2D* c : colliders_) {
        // An index of -1 makes a later Remove call for this component return at once, and lets a
        // later Add register it again. The Box2D pointers are cleared too, since they would dangle
        // once the world is destroyed below.
        c->registryIndex_ = -1;
        c->body_ = nullptr;
        c->ownsBody_ = false;
        c->attached_ = nullptr;
        c->fixtures_.clear();
        c->parts_.clear();
        c->needsAttach_ = true;
    }
    for (Rigidbody2D* b : bodies_) {
        b->registryIndex_ = -1;
        b->body_ = nullptr;
        b->attachedColliders_.clear();
    }
    for (Joint2D* j : joints_) {
        j->registryIndex_ = -1;
        j->joint_ = nullptr;
        j->needsBuild_ = true;
    }
    colliders_.clear();
    bodies_.clear();
    joints_.clear();
    pairs_.clear();
    pending_.clear();
    dispatching_.clear();
    // Reset may be called from a callback. Emptying dispatching_ and zeroing the index makes the
    // loop in DispatchContacts stop after the current event.
    dispatchIndex_ = 0;
    inDispatch_ = false;
    ignoredPairs_.clear();
    samples_.clear();
    world_.reset();
    ground_ = nullptr;
    CreateWorld();
}

// --- registration ---------------------------------------------------------------------------

void PhysicsWorld2D::AddBody(Rigidbody2D& rb) {
    // An index of 0 or more means already registered, so adding twice is harmless and a body is
    // not created a second time.
    if (rb.registryIndex_ >= 0) return;
    rb.registryIndex_ = int(bodies_.size());
    bodies_.push_back(&rb);
    Transform& t = rb.transform();
    Vector3 p = t.position();
    float angle = ZAngle(t);
    b2BodyDef def;
    def.type = ToB2(rb.bodyType_);
    def.position = ToB2(Vector2(p));
    def.angle = angle * Mathf::Deg2Rad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.allowSleep = rb.sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.awake = !rb.startAsleep_;
    def.enabled = rb.simulated_;
    // The request to start asleep holds for one creation; if the body is removed and added again
    // it starts awake.
    rb.startAsleep_ = false;
    rb.body_ = world_->CreateBody(&def);
    // The pose just given to Box2D is remembered, so the next SyncBodyPose sees no move and does
    // not teleport the new body.
    rb.lastPosition_ = p;
    rb.lastAngle_ = angle;
    rb.massDirty_ = true;
    // Colliders on this object or below it may sit on their own static bodies or on a body further
    // up. Marking them makes the next sync look for the nearest body again and find this one.
    ReattachBelow(t);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& rb) {
    if (rb.registryIndex_ < 0) return;
    // Works on a copy because DetachCollider erases the collider from attachedColliders_ during
    // the loop.
    std::vector<Collider2D*> attached = rb.attachedColliders_;
    for (Collider2D* c : attached) {
        DetachCollider(*c);
        // The colliders stay registered. The next sync attaches them to a body further up, or
        // gives them static bodies of their own. Their entries in pairs_ also stay, so a contact
        // that still holds after the next step goes on as a stay.
        c->needsAttach_ = true;
    }
    if (rb.body_) {
        // The velocity survives on the component, in degrees per second for the spin, so that
        // AddBody can start a new body with the same motion.
        rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
        world_->DestroyBody(rb.body_);  // its joints say goodbye
        rb.body_ = nullptr;
    }
    int index = rb.registryIndex_;
    // Removal in constant time: the last entry moves into the gap and its index is corrected.
    // Taking out index 1 of 4 moves entry 3 to slot 1. The index of the removed body is set to -1
    // afterwards, because when it is itself the last entry the line before has just written its
    // old index back.
    bodies_[size_t(index)] = bodies_.back();
    bodies_[size_t(index)]->registryIndex_ = index;
    bodies_.pop_back();
    rb.registryIndex_ = -1;
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
}

// Only registers the collider; the body and fixtures are made by the next sync, once needsAttach_
// is seen.
void PhysicsWorld2D::AddCollider(Collider2D& c) {
    if (c.registryIndex_ >= 0) return;
    c.registryIndex_ = int(colliders_.size());
    colliders_.push_back(&c);
    c.needsAttach_ = true;
}

// Unregisters a collider and ends its contacts. Ended pairs get an exit only if their enter has
// already been delivered, or is being delivered now, so game code does not see an exit without an
// enter.
void PhysicsWorld2D::RemoveCollider(Collider2D& c, bool raiseExits) {
    if (c.registryIndex_ < 0) return;
    // Pairs whose enter has not gone out yet end silently.
    std::set<PairKey> unannounced;
    auto involves = [&c](const Pending& e) { return e.a.get() == &c || e.b.get() == &c; };
    for (const Pending& e : pending_) {
        if (e.phase == Phase::Enter && involves(e)) unannounced.insert(KeyOf(*e.a, *e.b));
    }
    // The event at dispatchIndex_ is being delivered right now and counts as announced, hence the
    // + 1. Outside a dispatch dispatching_ is empty and the loop does nothing.
    for (size_t i = dispatchIndex_ + 1; i < dispatching_.size(); ++i) {
        const Pending& e = dispatching_[i];
        if (e.phase == Phase::Enter && e.a && e.b && involves(e)) unannounced.insert(KeyOf(*e.a, *e.b));
    }
    // Queued enters and stays of this collider are dropped, but queued exits are kept, since they
    // close contacts that were announced earlier.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Pending& e) { return e.phase != Phase::Exit && involves(e); }),
                   pending_.end());
    std::vector<Pending> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        if (pair.a.get() == &c || pair.b.get() == &c) {
            if (!unannounced.count(it->first)) {
                exits.push_back(
                    {Phase::Exit, pair.trigger, pair.a, pair.b, pair.velocityA, pair.velocityB, {}});
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    DetachCollider(c);
    int index = c.registryIndex_;
    colliders_[size_t(index)] = colliders_.back();
    colliders_[size_t(index)]->registryIndex_ = index;
    colliders_.pop_back();
    c.registryIndex_ = -1;
    c.needsAttach_ = true;
    // Delivery comes last because callbacks may add, remove or destroy components. By now the
    // collider is out of pairs_ and the registry and its fixtures are gone, so a nested call finds
    // consistent lists.
    if (raiseExits && Physics2D::callbacksOnDisable) {
        for (const Pending& e : exits) Deliver(e);
    }
}

void PhysicsWorld2D::AddJoint(Joint2D& joint) {
    if (joint.registryIndex_ >= 0) return;
    joint.registryIndex_ = int(joints_.size());
    joints_.push_back(&joint);
    joint.needsBuild_ = true;
}

void PhysicsWorld2D::RemoveJoint(Joint2D& joint) {
    if (joint.registryIndex_ < 0) return;
    DestroyJoint(joint);
    int index = joint.registryIndex_;
    joints_[size_t(index)] = joints_.back();
    joints_[size_t(index)]->registryIndex_ = index;
    joints_.pop_back();
    joint.registryIndex_ = -1;
}

// Box2D fixes much of a joint at creation, so a change throws the old one away and the next sync
// builds a new one.
void PhysicsWorld2D::JointChanged(Joint2D& joint) {
    if (joint.registryIndex_ >= 0) DestroyJoint(joint);
}

// Box2D has already begun destroying the joint, so the pointer is just forgotten, not destroyed
// again. The joint is then retried on later syncs, until both of its bodies exist.
void PhysicsWorld2D::JointLost(b2Joint& b2joint) {
    auto* joint = reinterpret_cast<Joint2D*>(b2joint.GetUserData().pointer);
    if (!joint) return;
    joint->joint_ = nullptr;
    joint->needsBuild_ = true;
}

// Leaves the joint registered and marked for rebuilding. An explicit destroy does not reach
// SayGoodbye, so the pointer has to be cleared here.
void PhysicsWorld2D::DestroyJoint(Joint2D& joint) {
    if (joint.joint_) {
        world_->DestroyJoint(joint.joint_);
        joint.joint_ = nullptr;
    }
    joint.needsBuild_ = true;
}

void PhysicsWorld2D::ReattachBelow(Transform& root) {
    for (Collider2D* c : root.gameObject().GetComponentsInChildren<Collider2D>(false)) {
        if (c->registryIndex_ >= 0) c->needsAttach_ = true;
    }
}

void PhysicsWorld2D::ReattachCollider(Collider2D& collider) {
    collider.needsAttach_ = true;
}

// --- sync -----------------------------------------------------------------------------------

void PhysicsWorld2D::SyncTransforms() {
    // Runs first because LayersCollide reads the copy in filteredMatrix_, not the project
    // settings. Comparing whole matrices each time catches an edit without needing a notification.
    if (filteredMatrix_ != ProjectSettings::collisionMatrix2D()) {
        filteredMatrix_ = ProjectSettings::collisionMatrix2D();
        RefilterAll();
    }
    // The order matters. Colliders are measured relative to their body, so bodies must be in place
    // first: if a parent moved from x = 0 to x = 5 with its collider, a stale body pose would give
    // an offset of 5 and fixtures rebuilt in the wrong spot. Mass depends on the finished
    // fixtures, and joints need bodies that are placed and weighted.
    for (Rigidbody2D* rb : bodies_) SyncBodyPose(*rb);
    for (Collider2D* c : colliders_) SyncColliderShape(*c);
    for (Rigidbody2D* rb : bodies_) {
        if (rb->massDirty_) ApplyMass(*rb);
    }
    for (Joint2D* joint : joints_) {
        if (joint->needsBuild_) BuildJoint(*joint);
    }
}

// Brings a single body up to date without touching the rest of the world. Colliders waiting to be
// attached are handled across the whole registry, since it is not known beforehand which of them
// will land on this body.
void PhysicsWorld2D::SyncBody(Rigidbody2D& rb) {
    if (rb.registryIndex_ < 0) return;
    SyncBodyPose(rb);
    for (Collider2D* c : colliders_) {
        if (c->needsAttach_) SyncColliderShape(*c);
    }
    std::vector<Collider2D*> attached = rb.attachedColliders_;
    for (Collider2D* c : attached) SyncColliderShape(*c);
    if (rb.massDirty_) ApplyMass(rb);
}

// Syncs one collider for queries that involve just it. Attaching comes first because it determines
// attached_, whose pose must be current before the shape is measured against it. An unregistered
// collider is left as it is, with no fixtures.
void PhysicsWorld2D::SyncCollider(const Collider2D& collider) {
    auto& c = const_cast<Collider2D&>(collider);
    if (c.registryIndex_ < 0) return;
    if (c.needsAttach_) AttachCollider(c);
    if (c.attached_) SyncBodyPose(*c.attached_);
    SyncColliderShape(c);
    if (c.attached_ && c.attached_->massDirty_) ApplyMass(*c.attached_);
}

void PhysicsWorld2D::SyncBodyPose(Rigidbody2D& rb) {
    if (!rb.body_) return;
    Transform& t = rb.transform();
    Vector3 p = t.position();
    float angle = ZAngle(t);
    // Compared exactly with what the last sync or write-back read, so only a real move of the
    // transform teleports the body.
    if (p.x == rb.lastPosition_.x && p.y == rb.lastPosition_.y && angle == rb.lastAngle_) return;
    rb.body_->SetTransform(ToB2(Vector2(p)), angle * Mathf::Deg2Rad);
    // SetTransform does not wake a sleeping body; without this a dynamic body moved into mid-air
    // would hang there.
    if (rb.body_->GetType() == b2_dynamicBody) rb.body_->SetAwake(true);
    rb.lastPosition_ = p;
    rb.lastAngle_ = angle;
}

// Finds the nearest registered Rigidbody2D, starting at the collider's own object and walking up
// the parents. If there is none, the collider gets a static body of its own, which it owns and
// which follows its transform.
void PhysicsWorld2D::AttachCollider(Collider2D& c) {
    DetachCollider(c);
    c.needsAttach_ = false;
    Rigidbody2D* rb = nullptr;
    for (Transform* at = &c.transform(); at && !rb; at = at->parent()) {
        for (auto& component : at->gameObject().components()) {
            auto* candidate = dynamic_cast<Rigidbody2D*>(component.get());
            if (candidate && candidate->registryIndex_ >= 0 && candidate->body_) {
                rb = candidate;
                break;
            }
        }
    }
    if (rb) {
        c.attached_ = rb;
        c.body_ = rb->body_;
        c.ownsBody_ = false;
        rb->attachedColliders_.push_back(&c);
        // Box2D recomputes a body's mass when fixtures change, so an explicitly set mass has to be
        // applied again after the sync.
        rb->massDirty_ = true;
    } else {
        Transform& t = c.transform();
        Vector3 p = t.position();
        float angle = ZAngle(t);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(Vector2(p));
        def.angle = angle * Mathf::Deg2Rad;
        c.body_ = world_->CreateBody(&def);
        c.ownsBody_ = true;
        c.lastPosition_ = p;
        c.lastAngle_ = angle;
    }
    // Forces a mismatch with shapeVersion_, so SyncColliderShape builds the fixtures on the new
    // body even if the shape itself has not changed.
    c.builtVersion_ = ~0u;
}

// Undoes AttachCollider and can be called on a collider that was never attached. The fixtures go
// first, while body_ is valid; the body is destroyed only when the collider owns it, as a
// Rigidbody2D's body is shared with other colliders.
void PhysicsWorld2D::DetachCollider(Collider2D& c) {
    if (c.body_) {
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    }
    c.fixtures_.clear();
    c.parts_.clear();
    if (c.attached_) {
        auto& list = c.attached_->attachedColliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.attached_->massDirty_ = true;
    }
    if (c.ownsBody_ && c.body_) world_->DestroyBody(c.body_);
    c.body_ = nullptr;
    c.ownsBody_ = false;
    c.attached_ = nullptr;
    c.builtVersion_ = ~0u;
}

// Checks whether the fixtures still match the component and rebuilds them only if they do not. A
// collider that moves rigidly with its body keeps the same local map, so ordinary motion costs a
// comparison and no new fixtures.
void PhysicsWorld2D::SyncColliderShape(Collider2D& c) {
    if (c.needsAttach_) AttachCollider(c);
    if (!c.body_) return;
    Transform& t = c.transform();
    if (c.ownsBody_) {
        Vector3 p = t.position();
        float angle = ZAngle(t);
        if (p.x != c.lastPosition_.x || p.y != c.lastPosition_.y || angle != c.lastAngle_) {
            c.body_->SetTransform(ToB2(Vector2(p)), angle * Mathf::Deg2Rad);
            c.lastPosition_ = p;
            c.lastAngle_ = angle;
        }
    }
    // The collider's local-to-body map: its world matrix seen from the body's pose.
    Matrix4x4 m = t.localToWorldMatrix();
    const b2Transform& xf = c.body_->GetTransform();
    // Applies the inverse of the body's rotation. For a body turned by 90 degrees (c = 0, s = 1)
    // the world vector (0, 1) becomes (1, 0), the body's own x axis.
    auto unrotate = [&xf](Vector2 v) {
        return Vector2(xf.q.c * v.x + xf.q.s * v.y, -xf.q.s * v.x + xf.q.c * v.y);
    };
    // The columns carry scale and shear as well as rotation. Box2D bodies have no scale, so it
    // must be baked into the shape points by BuildParts.
    Affine2D toBody;
    toBody.col0 = unrotate({m(0, 0), m(1, 0)});
    toBody.col1 = unrotate({m(0, 1), m(1, 1)});
    toBody.translation = unrotate(Vector2(m(0, 3) - xf.p.x, m(1, 3) - xf.p.y));

    // The collider's own material wins over the one on its body; with neither, id and version are
    // 0 and RebuildFixtures uses the defaults.
    const PhysicsMaterial2D* material = c.material_.get();
    if (!material && c.attached_) material = c.attached_->material_.get();
    uint32_t materialVersion = material ? material->version() : 0;
    // Float noise from recomposing matrices grows with the magnitudes involved.
    float scale = 1.0f + std::fabs(xf.p.x) + std::fabs(xf.p.y) +
                  std::max({std::fabs(m(0, 0)), std::fabs(m(1, 0)), std::fabs(m(0, 1)), std::fabs(m(1, 1))});
    int materialId = material ? material->GetInstanceID() : 0;
    // The tolerance follows the scale: for a body at (100, 50) with an unscaled collider it is
    // 2e-6 * (1 + 100 + 50 + 1), about 3e-4. With a fixed tiny tolerance, rounding far from the
    // origin would rebuild fixtures again and again. The material's id is compared besides its
    // version because two materials can share a version number.
    bool stale = c.builtVersion_ != c.shapeVersion_ || !toBody.NearlyEquals(c.builtAffine_, 2e-6f * scale) ||
                 materialId != c.builtMaterial_ || materialVersion != c.builtMaterialVersion_;
    if (stale) {
        RebuildFixtures(c, toBody);
    } else if (c.gameObject().layer != c.builtLayer_) {
        c.builtLayer_ = c.gameObject().layer;
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
}

void PhysicsWorld2D::RebuildFixtures(Collider2D& c, const Affine2D& toBody) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
    c.parts_.clear();
    c.BuildParts(toBody, c.parts_);

    const PhysicsMaterial2D* material = c.material_.get();
    if (!material && c.attached_) material = c.attached_->material_.get();
    b2FixtureDef def;
    def.friction = material ? material->friction() : PhysicsMaterial2D::DEFAULT_FRICTION;
    def.restitution = material ? material->bounciness() : PhysicsMaterial2D::DEFAULT_BOUNCINESS;
    // With automatic mass the collider's density counts, clamped at 0. Otherwise 1 is used for a
    // mass proportional to area, from which ApplyMass takes the centre and the spread of inertia
    // before scaling to the wanted mass.
    def.density = (c.attached_ && c.attached_->useAutoMass_) ? std::max(0.0f, c.density_) : 1.0f;
    def.isSensor = c.isTrigger_;
    // ColliderOf reads this back; contacts and queries depend on it to get from a fixture to its
    // component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const ShapePart2D& part : c.parts_) {
        // CreateFixture copies the shape, so these locals need to live only until the call at the
        // end of the loop body.
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        switch (part.kind) {
            case ShapePart2D::Kind::Circle:
                circle.m_p = ToB2(part.points[0]);
                circle.m_radius = part.radius;
                def.shape = &circle;
                break;
            case ShapePart2D::Kind::Polygon: {
                b2Vec2 vertices[b2_maxPolygonVertices];
                // The array holds b2_maxPolygonVertices points; any beyond that are not passed on.
                int count = int(std::min<size_t>(part.points.size(), b2_maxPolygonVertices));
                for (int i = 0; i < count; ++i) vertices[i] = ToB2(part.points[size_t(i)]);
                polygon.Set(vertices, count);
                def.shape = &polygon;
                break;
            }
            case ShapePart2D::Kind::Edge:
                edge.SetTwoSided(ToB2(part.points[0]), ToB2(part.points[1]));
                def.shape = &edge;
                break;
        }
        c.fixtures_.push_back(c.body_->CreateFixture(&def));
    }
    // Records what the fixtures were built from. These are the values SyncColliderShape compares,
    // so a new input to the fixtures needs a field here and a test there.
    c.builtAffine_ = toBody;
    c.builtVersion_ = c.shapeVersion_;
    c.builtMaterial_ = material ? material->GetInstanceID() : 0;
    c.builtMaterialVersion_ = material ? material->version() : 0;
    c.builtLayer_ = c.gameObject().layer;
    if (c.attached_) c.attached_->massDirty_ = true;
}

// Recomputes mass from the fixtures and, unless automatic mass is on, rescales it to mass_. Bodies
// that are not dynamic have no mass in Box2D, so for them the flag is just cleared.
void PhysicsWorld2D::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    if (rb.useAutoMass_) return;
    // Keep the shape's centre and the distribution of its inertia, at the mass asked for.
    b2MassData data;
    body->GetMassData(&data);
    // Keeps the mass above zero, so 0 or a negative value ends up as 1e-4.
    float wanted = std::max(rb.mass_, 1e-4f);
    float centerSq = b2Dot(data.center, data.center);
    // Box2D gives inertia about the body's origin, while only the part about the centre of mass
    // scales with mass. Example: mass 2, I 3 and centre (1, 0) leave 3 - 2 * 1 = 1 about the
    // centre; for a wanted mass of 4 that becomes 2, and moving back to the origin gives 2 + 4 * 1
    // = 6.
    float centralInertia = data.I - data.mass * centerSq;
    float scaled = data.mass > 0 ? centralInertia * (wanted / data.mass) : 0.0f;
    data.mass = wanted;
    data.I = scaled > 0 ? scaled + wanted * centerSq : 0.0f;
    body->SetMassData(&data);
}

// Creates the Box2D joint once its bodies exist. The early returns leave needsBuild_ set, so a
// joint that cannot be made yet is tried again on the next sync.
void PhysicsWorld2D::BuildJoint(Joint2D& joint) {
    if (!joint.isActiveAndEnabled()) return;
    Rigidbody2D* own = joint.attachedRigidbody();
    if (!own || !own->body_) return;
    b2Body* other = ground_;
    bool isGround = true;
    // A connected body that died leaves the joint unmade rather than pinned to the world.
    if (joint.connectedBody_.IsDestroyed()) return;
    if (Rigidbody2D* connected = joint.connectedBody_.get()) {
        if (connected == own) {
            if (!joint.reportedSelfJoint_) {
                Log::Error(joint.gameObject().HierarchyPath() +
                           ": a 2D joint cannot connect a body to itself");
                // The attempt repeats on each sync while needsBuild_ stays set, so this flag keeps
                // the error to a single log entry.
                joint.reportedSelfJoint_ = true;
            }
            return;
        }
        if (!connected->body_) return;  // waits for the connected object to become active
        other = connected->body_;
        isGround = false;
    }
    // Lets CreateB2Joint see the body's final mass and not a value left from before its fixtures
    // changed.
    if (own->massDirty_) ApplyMass(*own);
    b2Joint* made = joint.CreateB2Joint(*world_, *own->body_, *other, isGround);
    // Cleared even when no joint comes back, so a refusal by CreateB2Joint is not retried until
    // the joint is changed.
    joint.needsBuild_ = false;
    if (!made) return;
    // Lets JointLost find the component when Box2D destroys the joint along with a body.
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(&joint);
    joint.joint_ = made;
}

void PhysicsWorld2D::RefilterAll() {
    for (Collider2D* c : colliders_) {
        c->builtLayer_ = c->gameObject().layer;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsWorld2D::Step(float dt) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // steps; PreStep divides by dt.
    if (!(dt > 0)) return;
    SyncTransforms();
    world_->SetGravity(ToB2(Physics2D::gravity));
    PreStep(dt);
    // Samples are keyed by contact address, and Box2D may reuse an address after freeing a
    // contact. They are therefore cleared before the step and again once CollectContacts has read
    // them.
    samples_.clear();
    stepping_ = true;
    world_->Step(dt, std::max(1, Physics2D::velocityIterations), std::max(1, Physics2D::positionIterations));
    stepping_ = false;
    PostStep(dt);
    CollectContacts();
    samples_.clear();
}

// Turns pending move requests into velocities for a single step and holds frozen axes still.
// PostStep undoes both afterwards.
void PhysicsWorld2D::PreStep(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body) continue;
        if ((rb->movePosition_ || rb->moveRotation_) && body->GetType() != b2_staticBody) {
            // The real velocities are put aside because the ones set below exist just to reach the
            // target. At dt 0.02 a move from x = 1 to x = 1.5 needs 0.5 / 0.02 = 25 units per
            // second. PostStep restores the saved values, so velocity changes from collisions
            // during such a step are not kept.
            rb->savedVelocity_ = FromB2(body->GetLinearVelocity());
            rb->savedAngularVelocity_ = body->GetAngularVelocity();
            rb->restoreVelocity_ = true;
            if (rb->movePosition_)
                body->SetLinearVelocity(ToB2((*rb->movePosition_ - FromB2(body->GetPosition())) / dt));
            if (rb->moveRotation_) {
                body->SetAngularVelocity((*rb->moveRotation_ * Mathf::Deg2Rad - body->GetAngle()) / dt);
            }
            body->SetAwake(true);
        }
        // A request lasts for one step and is discarded even when the body is static and could not
        // follow it.
        rb->movePosition_.reset();
        rb->moveRotation_.reset();
        int frozen = int(rb->constraints_);
        // Comes after the move requests, so a frozen axis also cancels a requested move along it.
        if (frozen & int(RigidbodyConstraints2D::FreezePosition)) {
            b2Vec2 v = body->GetLinearVelocity();
            if (frozen & int(RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
            if (frozen & int(RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
            body->SetLinearVelocity(v);
            rb->frozenPosition_ = FromB2(body->GetPosition());
        }
    }
}

// Puts back frozen axes and saved velocities, then copies the simulated pose to the transforms. It
// runs before CollectContacts, so contact points are computed from the corrected positions.
void PhysicsWorld2D::PostStep(float) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body) continue;
        int frozen = int(rb->constraints_);
        if (frozen & int(RigidbodyConstraints2D::FreezePosition)) {
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            // Zero velocity at the start does not stop the solver from pushing the body, so
            // position and velocity on the frozen axis are reset after the step as well.
            if (frozen & int(RigidbodyConstraints2D::FreezePositionX)) p.x = rb->frozenPosition_.x, v.x = 0;
            if (frozen & int(RigidbodyConstraints2D::FreezePositionY)) p.y = rb->frozenPosition_.y, v.y = 0;
            body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
        }
        if (rb->restoreVelocity_) {
            rb->restoreVelocity_ = false;
            body->SetLinearVelocity(ToB2(rb->savedVelocity_));
            body->SetAngularVelocity(rb->savedAngularVelocity_);
        }
        // Static, sleeping and disabled bodies do not write back, which leaves their transforms
        // untouched.
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
        Transform& t = rb->transform();
        Vector2 p = FromB2(body->GetPosition());
        Vector3 current = t.position();
        // The z coordinate belongs to the transform; 2D physics changes x and y alone.
        if (current.x != p.x || current.y != p.y) t.SetPosition(Vector3(p.x, p.y, current.z));
        float delta = body->GetAngle() * Mathf::Rad2Deg - ZAngle(t);
        // A Box2D angle grows without limit while ZAngle stays within one turn. For a body at 370
        // degrees and a transform at 5 the difference of 365 wraps to 5, the turn really needed.
        delta = std::remainder(delta, 360.0f);
        if (std::fabs(delta) > 1e-5f)
            t.SetRotation(Quaternion::AngleAxis(delta, Vector3::forward) * t.rotation());
        // Read back from the transform, not taken from the body, since going through parents and
        // quaternions may round. SyncBodyPose compares exactly, so storing the body's values could
        // look like a move made by the user.
        rb->lastPosition_ = t.position();
        rb->lastAngle_ = ZAngle(t);
    }
}

// The code here passes the two colliders in either order and counts on getting the same key.
PhysicsWorld2D::PairKey PhysicsWorld2D::KeyOf(const Collider2D& a, const Collider2D& b) {
    return physics::ContactPairKeyOf(a.GetInstanceID(), b.GetInstanceID());
}

// Finds the pair or adds it, with the lower instance id as a, so that the sides stay the same from
// step to step whatever order Box2D reports the fixtures in.
PhysicsWorld2D::Pair& PhysicsWorld2D::FindOrAddPair(Collider2D& x, Collider2D& y, bool trigger) {
    PairKey key = KeyOf(x, y);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) {
        if (it->second.trigger != trigger && !it->second.seen) {
            // One side turned trigger (or back) while touching: the old kind of contact ends.
            Pair& old = it->second;
            // A fresh pair has had no enter queued, so it needs no exit. Setting fresh again makes
            // the new kind of contact begin with an enter.
            if (!old.fresh)
                pending_.push_back(
                    {Phase::Exit, old.trigger, old.a, old.b, old.velocityA, old.velocityB, {}});
            old.trigger = trigger;
            old.fresh = true;
            old.points.clear();
        }
        return it->second;
    }
    Pair pair;
    bool xFirst = x.GetInstanceID() < y.GetInstanceID();
    pair.a = xFirst ? &x : &y;
    pair.b = xFirst ? &y : &x;
    pair.trigger = trigger;
    return pairs_.emplace(key, std::move(pair)).first->second;
}

// Applies the layer and ignore rules, then leaves the decision to PairReportsTrigger. A static
// body is treated like no body at all: it cannot make a trigger report by itself.
bool PhysicsWorld2D::TriggerEligible(const Collider2D& a, const Collider2D& b) const {
    if (!LayersCollide(a.builtLayer_, b.builtLayer_) || PairIgnored(a, b)) return false;
    auto kind = [](const Collider2D& c) {
        if (!c.body_) return physics::BodyKind::None;
        switch (c.body_->GetType()) {
            case b2_dynamicBody:
                return physics::BodyKind::Dynamic;
            case b2_kinematicBody:
                return physics::BodyKind::Kinematic;
            default:
                return physics::BodyKind::None;
        }
    };
    return physics::PairReportsTrigger(kind(a), a.isTrigger_, kind(b), b.isTrigger_);
}

// ShouldCollide keeps sensors out of Box2D's contacts, so trigger overlaps are found here:
// broad-phase candidates first, then cheap checks, then the exact shape test. Fixtures on the
// trigger's own body are skipped.
void PhysicsWorld2D::AddTriggerPairs(Collider2D& trigger) {
    for (b2Fixture* fixture : trigger.fixtures_) {
        b2Body* body = fixture->GetBody();
        QueryAABB(*world_, fixture->GetAABB(0), [&](b2Fixture* other) {
            Collider2D* o = ColliderOf(other);
            if (!o || o == &trigger || other->GetBody() == body) return;
            auto existing = pairs_.find(KeyOf(trigger, *o));
            // The pair was already found in this pass, through another fixture or from the other
            // collider when both are triggers, so the shape test can be skipped.
            if (existing != pairs_.end() && existing->second.seen && existing->second.trigger) return;
            if (!TriggerEligible(trigger, *o)) return;
            if (!ShapesOverlap(*fixture->GetShape(), body->GetTransform(), *other->GetShape(),
                               other->GetBody()->GetTransform())) {
                return;
            }
            Pair& pair = FindOrAddPair(trigger, *o, true);
            pair.seen = true;
            pair.velocityA = FromB2(pair.a->body_->GetLinearVelocity());
            pair.velocityB = FromB2(pair.b->body_->GetLinearVelocity());
        });
    }
}

// Rebuilds the set of touching pairs after a step and queues events for the differences. Pairs are
// marked unseen, then marked again by solid contacts and trigger overlaps; what stays unmarked has
// ended.
void PhysicsWorld2D::CollectContacts() {
    for (auto& entry : pairs_) entry.second.seen = false;
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb || ca == cb) continue;
        Pair& pair = FindOrAddPair(*ca, *cb, false);
        bool aIsFixtureA = pair.a.get() == ca;
        b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
        const ContactSample* sample = nullptr;
        if (auto it = samples_.find(contact); it != samples_.end()) sample = &it->second;
        // The bodies' current velocities are from after the solver, when a hit has already been
        // absorbed. The sample holds the speed of approach, so it is preferred when there is one.
        if (sample && sample->sampledVelocity) {
            va = sample->velocityA;
            vb = sample->velocityB;
        }
        // Colliders with several fixtures can have several contacts. The first one clears the old
        // points and sets the velocities; the others just add their points to the same pair.
        if (!pair.seen) {
            pair.seen = true;
            pair.points.clear();
            pair.velocityA = FromB2(aIsFixtureA ? va : vb);
            pair.velocityB = FromB2(aIsFixtureA ? vb : va);
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Box2D's normal runs from fixture A to fixture B, while stored normals point towards
        // pair.a. When a is fixture A the sign therefore flips.
        Vector2 towardsA = aIsFixtureA ? -FromB2(manifold.normal) : FromB2(manifold.normal);
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
            ContactPoint2D point;
            point.point = FromB2(manifold.points[i]);
            point.normal = towardsA;
            point.separation = manifold.separations[i];
            if (sample && sample->sampledImpulse) {
                point.normalImpulse = sample->normalImpulse[i];
                point.tangentImpulse = sample->tangentImpulse[i];
            }
            point.relativeVelocity = pair.velocityB - pair.velocityA;
            point.collider = pair.b;
            point.otherCollider = pair.a;
            pair.points.push_back(point);
        }
    }
    for (Collider2D* c : colliders_) {
        // A disabled body has no broad-phase proxies, so asking its fixtures for a box in
        // AddTriggerPairs would be invalid.
        if (c->isTrigger_ && !c->fixtures_.empty() && c->body_ && c->body_->IsEnabled()) AddTriggerPairs(*c);
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        // An ended pair gets an exit if its enter was queued and both colliders still exist; with
        // one of them destroyed the pair just disappears.
        if (!pair.seen || !pair.a || !pair.b) {
            if (!pair.fresh && pair.a && pair.b) {
                pending_.push_back(
                    {Phase::Exit, pair.trigger, pair.a, pair.b, pair.velocityA, pair.velocityB, {}});
            }
            it = pairs_.erase(it);
            continue;
        }
        // Touching pairs queue one event per step, an enter the first time and a stay after that.
        // The points are copied, so later steps can change the pair without altering events that
        // still wait.
        pending_.push_back({pair.fresh ? Phase::Enter : Phase::Stay, pair.trigger, pair.a, pair.b,
                            pair.velocityA, pair.velocityB, pair.points});
        pair.fresh = false;
        ++it;
    }
}

// --- callbacks ------------------------------------------------------------------------------

void PhysicsWorld2D::DispatchContacts() {
    // A callback that simulates again leaves its events for the dispatch after this one.
    if (inDispatch_) return;
    inDispatch_ = true;
    // The queue is moved into dispatching_, a member, so that RemoveCollider can search events not
    // yet delivered while new ones gather in pending_.
    std::vector<Pending> events;
    events.swap(pending_);
    dispatching_ = std::move(events);
    for (dispatchIndex_ = 0; dispatchIndex_ < dispatching_.size(); ++dispatchIndex_) {
        // Copied because a callback may call Reset, which clears dispatching_ while the event is
        // still in use.
        Pending event = dispatching_[dispatchIndex_];
        Deliver(event);
    }
    dispatching_.clear();
    dispatchIndex_ = 0;
    inDispatch_ = false;
}

// Sends an event to both colliders, a first. Enters and stays are dropped when a collider has left
// the registry; exits still go out, since RemoveCollider delivers them after unregistering.
void PhysicsWorld2D::Deliver(const Pending& event) {
    Collider2D* a = event.a.get();
    Collider2D* b = event.b.get();
    if (!a || !b) return;
    if (event.phase != Phase::Exit && (a->registryIndex_ < 0 || b->registryIndex_ < 0)) return;
    DeliverSide(*a, *b, event, true);
    // Callbacks on the first side may have destroyed or removed either collider, so everything is
    // checked again before the second side is told.
    a = event.a.get();
    b = event.b.get();
    if (!a || !b) return;
    if (event.phase != Phase::Exit && (a->registryIndex_ < 0 || b->registryIndex_ < 0)) return;
    DeliverSide(*b, *a, event, false);
}

void PhysicsWorld2D::DeliverSide(Collider2D& self, Collider2D& other, const Pending& event, bool selfIsA) {
    // Every component of the collider's object and, when different, of its body's object; a
    // snapshot, since callbacks may add or destroy components.
    std::vector<Ref<Component>> targets;
    for (auto& component : self.gameObject().components()) targets.emplace_back(component.get());
    Rigidbody2D* rb = self.attachedRigidbody();
    if (rb && &rb->gameObject() != &self.gameObject()) {
        for (auto& component : rb->gameObject().components()) targets.emplace_back(component.get());
    }
    // A callback can destroy the other collider partway through the list; the Ref is tested before
    // each target, and the remaining ones are then skipped.
    Ref<Collider2D> otherRef(&other);
    if (event.trigger) {
        for (auto& target : targets) {
            Component* component = target.get();
            Collider2D* incoming = otherRef.get();
            if (!component || !incoming) continue;
            switch (event.phase) {
                case Phase::Enter:
                    Guarded("OnTriggerEnter2D", component, [&] { component->OnTriggerEnter2D(*incoming); });
                    break;
                case Phase::Stay:
                    Guarded("OnTriggerStay2D", component, [&] { component->OnTriggerStay2D(*incoming); });
                    break;
                case Phase::Exit:
                    Guarded("OnTriggerExit2D", component, [&] { component->OnTriggerExit2D(*incoming); });
                    break;
            }
        }
        return;
    }
    std::vector<ContactPoint2D> points = event.points;
    // Events are stored from a's point of view: the other's velocity minus its own. With a moving
    // at (3, 0) and b at rest, a receives (-3, 0). For b the velocity, the normals and the
    // collider roles are reversed, so it receives (3, 0).
    Vector2 relative = event.velocityB - event.velocityA;
    if (!selfIsA) {
        relative = -relative;
        for (ContactPoint2D& p : points) {
            p.normal = -p.normal;
            p.relativeVelocity = -p.relativeVelocity;
            std::swap(p.collider, p.otherCollider);
        }
    }
    Collision2D collision;
    collision.Set(&other, &self, relative, std::move(points));
    for (auto& target : targets) {
        Component* component = target.get();
        if (!component || !otherRef) continue;
        switch (event.phase) {
            case Phase::Enter:
                Guarded("OnCollisionEnter2D", component, [&] { component->OnCollisionEnter2D(collision); });
                break;
            case Phase::Stay:
                Guarded("OnCollisionStay2D", component, [&] { component->OnCollisionStay2D(collision); });
                break;
            case Phase::Exit:
                Guarded("OnCollisionExit2D", component, [&] { component->OnCollisionExit2D(collision); });
                break;
        }
    }
}

// --- queries --------------------------------------------------------------------------------

bool PhysicsWorld2D::QueryFilter::Accepts(const Collider2D& collider) const {
    if (!includeTriggers && collider.isTrigger()) return false;
    const GameObject& object = collider.gameObject();
    // Masking with 31 keeps the shift within the 32 bits of the mask. Layer 5 tests bit value 32.
    if ((layerMask & (1 << (object.layer & 31))) == 0) return false;
    if (useDepth) {
        float z = object.transform().position().z;
        bool inside = z >= minDepth && z <= maxDepth;
        // Both depth limits are inclusive. With outsideDepth the test is inverted, so a collider
        // exactly on a limit is rejected.
        if (outsideDepth ? inside : !inside) return false;
    }
    return true;
}

void PhysicsWorld2D::OverlapPoint(Vector2 point, const QueryFilter& filter,
                                  std::vector<Collider2D*>& results) {
    SyncTransforms();
    b2AABB box;
    // A tiny box around the point gathers candidates, and TestPoint then decides. Edge shapes have
    // no interior and fail that test, so this query does not report them.
    box.lowerBound = ToB2(point - Vector2(1e-4f, 1e-4f));
    box.upperBound = ToB2(point + Vector2(1e-4f, 1e-4f));
    // Starts with what the caller already has in results, so the query appends without repeating a
    // collider, including one whose several fixtures match.
    std::unordered_set<const Collider2D*> seen(results.begin(), results.end());
    QueryAABB(*world_, box, [&](b2Fixture* fixture) {
        Collider2D* c = ColliderOf(fixture);
        if (!c || seen.count(c) || !filter.Accepts(*c)) return;
        if (!fixture->TestPoint(ToB2(point))) return;
        seen.insert(c);
        results.push_back(c);
    });
}

// Appends the colliders that overlap a free-standing shape, which does not have to be part of the
// world. Only child 0 is used, so the shape should be a circle, a polygon or a single edge.
void PhysicsWorld2D::OverlapShape(const b2Shape& shape, const b2Transform& transform,
                                  const QueryFilter& filter, std::vector<Collider2D*>& results) {
    SyncTransforms();
    b2AABB box;
    shape.ComputeAABB(&box, transform, 0);
    std::unordered_set<const Collider2D*> seen(results.begin(), results.end());
    QueryAABB(*world_, box, [&](b2Fixture* fixture) {
        Collider2D* c = ColliderOf(fixture);
        if (!c || seen.count(c) || !filter.Accepts(*c)) return;
        if (!ShapesOverlap(shape, transform, *fixture->GetShape(), fixture->GetBody()->GetTransform()))
            return;
        seen.insert(c);
        results.push_back(c);
    });
}

void PhysicsWorld2D::OverlapCollider(const Collider2D& collider, const QueryFilter& filter,
                                     std::vector<Collider2D*>& results) {
    SyncTransforms();
    std::unordered_set<const Collider2D*> seen(results.begin(), results.end());
    for (b2Fixture* fixture : collider.fixtures_) {
        b2Body* body = fixture->GetBody();
        // Fixtures on a disabled body have no broad-phase box to ask for.
        if (!body->IsEnabled()) continue;
        QueryAABB(*world_, fixture->GetAABB(0), [&](b2Fixture* other) {
            Collider2D* c = ColliderOf(other);
            // Colliders on the same body are left out, as they are for triggers; they move
            // together and would overlap permanently.
            if (!c || c == &collider || other->GetBody() == body || seen.count(c) || !filter.Accepts(*c))
                return;
            if (!ShapesOverlap(*fixture->GetShape(), body->GetTransform(), *other->GetShape(),
                               other->GetBody()->GetTransform())) {
                return;
            }
            seen.insert(c);
            results.push_back(c);
        });
    }
}

namespace {
// Forwards Box2D's ray reports to a callable. The returned number steers the cast: -1 ignores the
// fixture, 1 carries on with the full ray, and smaller values would shorten or end it.
class RayCallback : public b2RayCastCallback {
public:
    std::function<float(b2Fixture*, const b2Vec2&, const b2Vec2&, float)> report;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return report(fixture, point, normal, fraction);
    }
};
}  // namespace

void PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter,
                             std::vector<RaycastHit2D>& results) {
    std::vector<Collider2D*> inside;
    // Box2D does not report a circle or polygon that contains the ray's start, so those colliders
    // are found separately. Depending on queriesStartInColliders they become hits at distance 0 or
    // are left out of the cast.
    OverlapPoint(origin, filter, inside);  // syncs
    float length = direction.magnitude();
    // A direction too short to normalise becomes zero; the cast below is then skipped and only
    // colliders at the origin are reported.
    Vector2 dir = length > 1e-6f ? direction / length : Vector2::zero;
    std::unordered_map<const Collider2D*, size_t> hitIndex;
    std::unordered_set<const Collider2D*> skipped;
    for (Collider2D* c : inside) {
        if (!Physics2D::queriesStartInColliders) {
            skipped.insert(c);
            continue;
        }
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = origin;
        hit.centroid = origin;
        hit.normal = -dir;
        hit.distance = 0.0f;
        hit.fraction = 0.0f;
        hitIndex[c] = results.size();
        results.push_back(hit);
    }
    if (length > 1e-6f && distance > 0) {
        // Box2D needs a finite segment; an endless cast reaches far beyond any scene.
        const bool endless = !std::isfinite(distance);
        const float reach = endless ? 1e5f : distance;
        RayCallback callback;
        callback.report = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                              float fraction) -> float {
            Collider2D* c = ColliderOf(fixture);
            if (!c || skipped.count(c) || !filter.Accepts(*c)) return -1.0f;
            if (filter.contactFilter && filter.contactFilter->IsFilteringNormalAngle(FromB2(normal)))
                return -1.0f;
            float along = fraction * reach;
            auto found = hitIndex.find(c);
            // Fixtures are not reported in order of distance, so one collider may be hit at 4 and
            // later at 2. The nearer hit replaces the other in its slot, giving one result per
            // collider.
            if (found != hitIndex.end() && results[found->second].distance <= along) return 1.0f;
            RaycastHit2D hit;
            hit.collider = c;
            hit.point = FromB2(point);
            hit.centroid = hit.point;
            hit.normal = FromB2(normal);
            hit.distance = along;
            hit.fraction = endless ? 0.0f : fraction;
            if (found != hitIndex.end()) {
                results[found->second] = hit;
            } else {
                hitIndex[c] = results.size();
                results.push_back(hit);
            }
            // Returning the fraction here would clip the ray to this hit and lose those further
            // away.
            return 1.0f;
        };
        world_->RayCast(&callback, ToB2(origin), ToB2(origin + dir * reach));
    }
    // Sorts nearest first, entries already in results included. The indices in hitIndex are
    // invalid after this.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
}

// Cuts a 3D ray with the z plane of each collider and tests the crossing point against its
// fixtures. A ray running parallel to those planes has no single crossing, so it yields no hits.
void PhysicsWorld2D::RayIntersection(const Ray& ray, float distance, const QueryFilter& filter,
                                     std::vector<RaycastHit2D>& results) {
    SyncTransforms();
    if (std::fabs(ray.direction.z) < 1e-6f) return;
    for (Collider2D* c : colliders_) {
        if (c->fixtures_.empty() || !c->body_->IsEnabled() || !filter.Accepts(*c)) continue;
        float z = c->transform().position().z;
        // With origin z -10, direction z 0.5 and a collider at z 0, t is 10 / 0.5 = 20. Negative
        // values lie behind the origin. t counts lengths of the direction vector, so it is a
        // distance for a unit direction.
        float t = (z - ray.origin.z) / ray.direction.z;
        if (t < 0 || t > distance) continue;
        Vector3 at = ray.GetPoint(t);
        bool inside = false;
        for (b2Fixture* f : c->fixtures_) inside = inside || f->TestPoint(b2Vec2(at.x, at.y));
        if (!inside) continue;
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = Vector2(at);
        hit.centroid = hit.point;
        hit.normal = Vector2(-ray.direction.x, -ray.direction.y);
        hit.distance = t;
        hit.fraction = std::isfinite(distance) && distance > 0 ? t / distance : 0.0f;
        results.push_back(hit);
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
}

bool PhysicsWorld2D::TestPoint(const Collider2D& collider, Vector2 point) {
    SyncCollider(collider);
    if (!collider.body_ || !collider.body_->IsEnabled()) return false;
    for (b2Fixture* f : collider.fixtures_) {
        if (f->TestPoint(ToB2(point))) return true;
    }
    return false;
}

// Compares the fixtures of both colliders pair by pair. Without an overlap the closest pair gives
// the result; once one pair overlaps, separated pairs are ignored and the deepest overlap wins.
// Separations of 0.5, -0.1, 0.2 and -0.3 end with -0.3. If either collider has no fixtures the
// default result is returned.
ColliderDistance2D PhysicsWorld2D::Distance(const Collider2D& a, const Collider2D& b) {
    SyncCollider(a);
    SyncCollider(b);
    ColliderDistance2D result;
    if (a.fixtures_.empty() || b.fixtures_.empty()) return result;
    bool overlapped = false;
    float best = Mathf::Infinity;
    for (b2Fixture* fa : a.fixtures_) {
        for (b2Fixture* fb : b.fixtures_) {
            const b2Transform& xa = fa->GetBody()->GetTransform();
            const b2Transform& xb = fb->GetBody()->GetTransform();
            b2DistanceInput input;
            input.proxyA.Set(fa->GetShape(), 0);
            input.proxyB.Set(fb->GetShape(), 0);
            if (fa->GetShape()->GetType() != b2Shape::e_circle) input.proxyA.m_radius = 0.0f;
            if (fb->GetShape()->GetType() != b2Shape::e_circle) input.proxyB.m_radius = 0.0f;
            input.transformA = xa;
            input.transformB = xb;
            input.useRadii = true;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput output;
            b2Distance(&output, &cache, &input);
            if (output.distance >= 10.0f * b2_epsilon) {
                if (overlapped || output.distance >= best) continue;
                best = output.distance;
                result.pointA = FromB2(output.pointA);
                result.pointB = FromB2(output.pointB);
                result.normal = (result.pointB - result.pointA).normalized();
                result.distance = output.distance;
                continue;
            }
            Vector2 pa, pb, normal;
            float separation = 0.0f;
            // Shapes that touch, or two edges that cross, may give no manifold. They still count
            // as overlapping, with one shared point and a depth of 0.
            if (!Penetration(*fa->GetShape(), xa, *fb->GetShape(), xb, pa, pb, normal, separation)) {
                pa = pb = FromB2(output.pointA);
                separation = 0.0f;
            }
            // The first overlap replaces the result even though best may hold a positive distance;
            // from then on best holds the most negative separation.
            if (!overlapped || separation < best) {
                overlapped = true;
                best = separation;
                result.pointA = pa;
                result.pointB = pb;
                result.normal = normal;
                result.distance = std::min(0.0f, separation);
            }
        }
    }
    result.isOverlapped = overlapped;
    result.isValid = true;
    return result;
}

// Answers from the pairs gathered by the last step, triggers included. Transforms moved since then
// are not taken into account.
bool PhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return pairs_.count(KeyOf(a, b)) > 0;
}

void PhysicsWorld2D::TouchingOf(const Collider2D& collider, std::vector<Collider2D*>& results) const {
    for (auto& entry : pairs_) {
        const Pair& pair = entry.second;
        if (pair.a.get() == &collider && pair.b)
            results.push_back(pair.b.get());
        else if (pair.b.get() == &collider && pair.a)
            results.push_back(pair.a.get());
    }
}

bool PhysicsWorld2D::LayersCollide(int layerA, int layerB) const {
    // Layers outside 0 to 31 have no row or bit in the matrix and collide with everything.
    // Otherwise bit layerB of row layerA decides: a row of binary 101 collides with layers 0 and
    // 2.
    if (layerA < 0 || layerB < 0 || layerA >= 32 || layerB >= 32) return true;
    return ((filteredMatrix_[size_t(layerA)] >> layerB) & 1u) != 0;
}

bool PhysicsWorld2D::PairIgnored(const Collider2D& a, const Collider2D& b) const {
    // The empty check spares the key and the lookup when no pair is ignored, as this runs for many
    // candidate pairs.
    return !ignoredPairs_.empty() && ignoredPairs_.count(KeyOf(a, b)) > 0;
}

void PhysicsWorld2D::SetPairIgnored(const Collider2D& a, const Collider2D& b, bool ignore) {
    PairKey key = KeyOf(a, b);
    if (ignore)
        ignoredPairs_.insert(key);
    else
        ignoredPairs_.erase(key);
    // Existing contacts were accepted under the old rule, so the fixtures are refiltered to make
    // Box2D ask ShouldCollide again. A contact that ends this way gets its exit from the next
    // step.
    for (const Collider2D* c : {&a, &b}) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

}  // namespace engine
