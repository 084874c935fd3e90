/*
 * Keeps a Bullet world in step with the engine's colliders and rigidbodies, and serves steps,
 * contact messages and spatial queries from it. Adding a collider marks its slot; the next Sync
 * makes it either a child of a body's compound or a collision object of its own, then rebuilds
 * stale shapes and copies moved transforms in. Step syncs, hands gravity and drag to Bullet,
 * simulates once and writes dynamic poses back. ReportContacts reads the manifolds and compares
 * the collider pairs with those kept in pairs_ from its previous call. Queries sync first, pick
 * candidates by bounding box, then test exact shapes.
 */
#include "engine/physics3d/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/CharacterController.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine::physics3d {

ColliderShape::ColliderShape() = default;
ColliderShape::~ColliderShape() = default;
ColliderSlot::ColliderSlot() = default;
ColliderSlot::~ColliderSlot() = default;

// A new body has no colliders yet, so it starts on the empty shape; RebuildCompound switches it to
// the compound once there are children. The motion state and the empty shape must exist before the
// body, which keeps raw pointers to both.
BodySlot::BodySlot()
    : compound(std::make_unique<btCompoundShape>()),
      empty(std::make_unique<btEmptyShape>()),
      motion(std::make_unique<BodyMotionState>()) {
    // The inertia mass / 6 is that of a solid cube with sides of one unit: m / 12 * (1 + 1) on
    // each axis. UpdateInertia uses the same value for a body without shapes.
    btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), empty.get(),
                                                  btVector3(1, 1, 1) * (mass / 6.0f));
    body = std::make_unique<btRigidBody>(info);
    // This tag tells KindOfObject, ColliderAt and ForEachColliderShape that the user pointer is a
    // Rigidbody and not a Collider, so it must match the pointer's real type.
    body->setUserIndex(OBJECT_BODY);
    // Without this flag Bullet overwrites the body's gravity with the world's, which is zero here,
    // each time the body is added to the world.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Sleep below about 0.1 units (radians) per second, as a phone game's bodies settle.
    body->setSleepingThresholds(0.1f, 0.1f);
}
BodySlot::~BodySlot() = default;

namespace {

// Holds the single world. The pointer is null until Get creates the world and again after Destroy.
std::unique_ptr<PhysicsWorld>& Instance() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Layers outside the matrix count as colliding, which also keeps the row index and the shift in
// range. For layers 2 and 5 the answer is bit 5 of row 2; row 5 is not looked at, so the matrix
// has to be symmetric for the order not to matter.
bool LayersCollide(int a, int b) {
    if (a < 0 || a >= ProjectSettings::LAYER_COUNT || b < 0 || b >= ProjectSettings::LAYER_COUNT) return true;
    return (ProjectSettings::collisionMatrix3D()[a] >> b) & 1u;
}

// Which child of a compound a contact belongs to: the wrapper just below the object's own.
int CompoundChildOf(const btCollisionObjectWrapper* wrapper) {
    // Climbs to the object's own wrapper and remembers the one visited just before it. For a
    // triangle of a mesh that is child 2 of a compound, the climb goes triangle, mesh, compound;
    // it ends with `child` on the mesh and returns 2.
    const btCollisionObjectWrapper* child = nullptr;
    while (wrapper->m_parent) {
        child = wrapper;
        wrapper = wrapper->m_parent;
    }
    // A standalone mesh also has wrappers below its own, one for the triangle, but that index
    // names no collider, so anything that isn't a compound gives -1.
    if (!child || wrapper->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return -1;
    return child->m_index;
}

// Bullet's per-point identifiers name a mesh triangle when the child is a mesh; contacts need
// the child itself, so it is stored when the point is made (bodies ask for this callback).
bool RecordCompoundChildren(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                            const btCollisionObjectWrapper* wrap1, int, int) {
    // ReportContacts passes these indices to ColliderAt. For a standalone collider the value is
    // -1, which is fine because ColliderAt doesn't look at the index there.
    point.m_index0 = CompoundChildOf(wrap0);
    point.m_index1 = CompoundChildOf(wrap1);
    return false;
}

float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Bullet scales velocity by (1 - d)^dt; the engine's drag removes drag * dt of it per step.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    // Drag of 1 / dt or more takes all the velocity in one step: 50 or more at dt 0.02.
    if (keep <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// Shortens the spin to the limit and keeps its axis. A negative limit counts as zero. It runs
// before the step and again in WriteBack, since contacts may add spin during the step.
void ClampAngular(Rigidbody& rb, btRigidBody& body) {
    btVector3 w = body.getAngularVelocity();
    float limit = std::max(0.0f, rb.maxAngularVelocity);
    float speed = w.length();
    if (speed > limit && speed > 0.0f) body.setAngularVelocity(w * (limit / speed));
}

Pose ObjectPose(const Component& component) {
    const Transform& t = component.transform();
    return {t.position(), t.rotation()};
}

// Child poses are worked out anew from world transforms, so they differ by rounding even when
// nothing moved; an exact comparison would rebuild compounds for nothing. The tolerance grows with
// the offset: 0.0002 at 1 unit, 0.01 at 99 units.
bool NearlySameTransform(const btTransform& a, const btTransform& b) {
    float tolerance = 1e-4f * (1.0f + a.getOrigin().length());
    if ((a.getOrigin() - b.getOrigin()).length() > tolerance) return false;
    // The absolute value is needed because q and -q are the same rotation.
    return std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Closest hit of one ray on one shape, with the triangle for meshes.
struct ShapeRayResult : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    // Must be set before the ray test, because hit normals given in the shape's space are turned
    // to world space by its basis.
    const btTransform* shapeWorld = nullptr;
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // The fraction starts at 1, the end of the segment, and shrinks with each nearer hit.
        // Returning it lets Bullet skip whatever lies beyond.
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal =
            normalInWorldSpace ? result.m_hitNormalLocal : shapeWorld->getBasis() * result.m_hitNormalLocal;
        // Convex shapes pass no local shape info, so their triangle stays -1.
        triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
};

// Broadphase walk along a ray; visit is called for each object whose box the ray crosses.
template <class F>
struct BroadphaseRay : btBroadphaseRayCallback {
    F visit;
    BroadphaseRay(const btVector3& from, const btVector3& to, F f) : visit(std::move(f)) {
        // The two ends must differ, as a segment of zero length has no direction to normalize.
        // RayCast returns early when its length is not above zero.
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray doesn't move along gets a huge inverse in place of a division by
            // zero. The signs tell Bullet's box test which side of a box the ray meets first on
            // each axis.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction has unit length, so this is the length of the segment and the walk ends
        // there.
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Calls visit for each object whose broadphase box overlaps the tested box. Such boxes are only a
// rough cover of the shapes, so a caller that needs real contact must test the shapes afterwards.
template <class F>
struct BroadphaseBox : btBroadphaseAabbCallback {
    F visit;
    explicit BroadphaseBox(F f) : visit(std::move(f)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Tells whether two shapes touch. Bullet also reports points that are still a small gap apart,
// with a positive distance; only zero or less counts as touching.
struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0.0f) touching = true;
        return 0;
    }
};

// The deepest point, with its normal turned to push `self` out.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    // Bullet's normal points from its second object to its first, and it may swap the two it was
    // given. Comparing wrap0 with this pointer tells which way round they are, so it must be set
    // before the test.
    const btCollisionObject* self = nullptr;
    float deepest = 0.0f;
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float distance = point.getDistance();
        // `deepest` starts at zero and overlap is negative, so mere touching is not recorded. Of
        // -0.02 and -0.05 the second wins.
        if (distance < deepest) {
            deepest = distance;
            normal = wrap0->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }
};

// Slab test: the part [0, length] of the ray inside the box; false when it misses.
bool ClipRayToBox(const btVector3& origin, const btVector3& direction, const btVector3& boxMin,
                  const btVector3& boxMax, float& length) {
    // Narrows the range of ray distances by each axis in turn. From x = -5 along +x, a box from -1
    // to 1 is entered at 4 and left at 6, so a length of 100 becomes 6. Only the far end is
    // shortened; distances still count from the origin.
    float tMin = 0.0f, tMax = length;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces stays between them for its whole length or never
        // gets there, and dividing by the tiny component would give useless numbers.
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < boxMin[i] || origin[i] > boxMax[i]) return false;
            continue;
        }
        float t1 = (boxMin[i] - origin[i]) / direction[i];
        float t2 = (boxMax[i] - origin[i]) / direction[i];
        tMin = std::max(tMin, std::min(t1, t2));
        tMax = std::min(tMax, std::max(t1, t2));
        if (tMax < tMin) return false;
    }
    length = tMax;
    return true;
}

// Removes the first match and keeps the order of the rest; does nothing when the item is absent.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// An object has a broadphase handle exactly while it is in a Bullet world, so this serves as the
// "already added" test. A null object counts as not added.
bool InBullet(const btCollisionObject* object) {
    return object && object->getBroadphaseHandle();
}

}  // namespace

// The contact rule and the layer matrix decide which pairs Bullet looks at, in place of its
// default grouping (which never pairs static with kinematic objects).
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    // Bullet asks this when it is about to create a pair, not on every step. After a change of
    // layer, kind or matrix the object must be taken out and put back (see Reinsert) for the
    // answer to be asked again.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        bool triggerA = false, triggerB = false;
        int layerA = 0, layerB = 0;
        const Rigidbody* ownerA = nullptr;
        const Rigidbody* ownerB = nullptr;
        BodyKind kindA = world_.KindOfObject(a, triggerA, layerA, ownerA);
        BodyKind kindB = world_.KindOfObject(b, triggerB, layerB, ownerB);
        // Colliders of one body never meet each other, and that includes the body's trigger
        // colliders, which are separate objects in Bullet. The first test keeps two objects
        // without any body from matching as null and null.
        if (ownerA && ownerA == ownerB) return false;
        if (!LayersCollide(layerA, layerB)) return false;
        return PairReportsCollision(kindA, triggerA, kindB, triggerB) ||
               PairReportsTrigger(kindA, triggerA, kindB, triggerB);
    }

private:
    const PhysicsWorld& world_;
};

// Drops the world and returns the settings to the values they have in Physics. The next call to
// Get builds an empty world.
ENGINE_STATICS_RESET(PhysicsWorld3D) {
    PhysicsWorld::Destroy();
    Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
    Physics::queriesHitTriggers = true;
}

PhysicsWorld& PhysicsWorld::Get() {
    auto& world = Instance();
    if (!world) world.reset(new PhysicsWorld());
    return *world;
}

// Unlike Get, this doesn't create the world; it returns null when there is none.
PhysicsWorld* PhysicsWorld::Existing() {
    return Instance().get();
}

void PhysicsWorld::Destroy() {
    Instance().reset();
}

PhysicsWorld::PhysicsWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    // Gravity is set on each body in Step, so the world itself applies none.
    world_->setGravity(btVector3(0, 0, 0));
    // Static objects get their boxes updated when they move; only active ones each step.
    world_->setForceUpdateAllAabbs(false);
    // Installed before the first object is added, so that no pair is ever judged by Bullet's
    // default grouping.
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // This callback is a global of Bullet, not a member of the world. The destructor clears it
    // only if it still points here.
    gContactAddedCallback = &RecordCompoundChildren;
}

// Both loops run over copies, because removing an entry shrinks the list and moves its last
// element.
PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (a reset with objects left) are detached, not freed.
    for (Collider* collider : std::vector<Collider*>(colliders_)) RemoveCollider(*collider);
    for (Rigidbody* body : std::vector<Rigidbody*>(bodies_)) RemoveBody(*body);
    if (gContactAddedCallback == &RecordCompoundChildren) gContactAddedCallback = nullptr;
    // The world goes first: it holds raw pointers to the solver, broadphase and dispatcher, which
    // must outlive it. The rest follows in the reverse order of creation.
    world_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

// --- registration --------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    ColliderSlot& slot = *collider.slot_;
    if (slot.registered) return;
    slot.registered = true;
    // Cached here so that the frequent checks for a controller need no cast. Until a collider has
    // been registered this field can't be relied on, which is why ShapeWorldPose also tries the
    // cast.
    slot.character = dynamic_cast<CharacterController*>(&collider);
    slot.registryIndex = int(colliders_.size());
    colliders_.push_back(&collider);
    // The collider enters Bullet only at the next EnsureAttachments, where FindBodyFor can see
    // every body registered up to then, whatever order the components were added in.
    slot.reattach = true;
    topologyDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderSlot& slot = *collider.slot_;
    if (!slot.registered) return;
    // Must come first: it takes the object, or the child shape, out of Bullet before the slot's
    // object is freed below.
    Detach(collider);
    int index = slot.registryIndex;
    // The last collider takes the freed place and learns its new index, so removal needs no
    // search. When the removed one is itself the last, it is copied onto itself and popped, and
    // its index is cleared afterwards.
    colliders_[index] = colliders_.back();
    colliders_[index]->slot_->registryIndex = index;
    colliders_.pop_back();
    slot.registered = false;
    slot.registryIndex = -1;
    slot.object.reset();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    if (b.registered) return;
    b.registered = true;
    b.registryIndex = int(bodies_.size());
    bodies_.push_back(&rb);
    b.pose = ObjectPose(rb);
    b.layer = rb.gameObject().layer;
    // The engine places a body by its object's origin, Bullet by its centre of mass. An unrotated
    // object at (0, 1, 0) with a centre of mass at (0, 0.5, 0) has its Bullet frame at (0, 1.5,
    // 0). WriteBack takes the offset out again.
    btTransform frame = b.pose.ToBt() * btTransform(btQuaternion::getIdentity(), b.centerOfMass);
    b.motion->target = frame;
    b.body->setCenterOfMassTransform(frame);
    ApplyBodyFlags(rb);
    InsertBody(rb);
    // Colliders on this object and below it may now belong to this body, so the attachments have
    // to be worked out again.
    topologyDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    if (!b.registered) return;
    // The slots are changed directly and not through Detach, which would erase from this very list
    // during the loop and rebuild the compound for each collider.
    for (Collider* c : b.solids) {
        c->slot_->body = nullptr;
        c->slot_->childIndex = -1;
        c->slot_->mode = AttachMode::Detached;
        c->slot_->reattach = true;
    }
    for (Collider* c : b.triggers) {
        ColliderSlot& s = *c->slot_;
        // A trigger leaves the world together with its body. The next sync attaches it again, to a
        // body further up the hierarchy or on its own.
        if (InBullet(s.object.get())) world_->removeCollisionObject(s.object.get());
        s.body = nullptr;
        s.mode = AttachMode::Detached;
        s.reattach = true;
    }
    b.solids.clear();
    b.triggers.clear();
    b.children.clear();
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.body->setCollisionShape(b.empty.get());
    // If the body is registered again, its compound has to be filled afresh.
    b.compoundDirty = true;
    int index = b.registryIndex;
    bodies_[index] = bodies_.back();
    bodies_[index]->slot_->registryIndex = index;
    bodies_.pop_back();
    b.registered = false;
    b.registryIndex = -1;
    // Makes the next sync find new homes for the colliders released above.
    topologyDirty_ = true;
}

// Only marks the collider; the move between compound child and standalone object happens at the
// next sync. An unregistered collider needs no mark, as AddCollider sets one.
void PhysicsWorld::ColliderModeChanged(Collider& collider) {
    if (!collider.slot_->registered) return;
    collider.slot_->reattach = true;
    topologyDirty_ = true;
}

void PhysicsWorld::BodyKindChanged(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    // Bullet sorts bodies into lists and pairs by their kind when they are added, so the body is
    // taken out before its flags change and added again afterwards.
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    ApplyBodyFlags(rb);
    b.motion->target = b.body->getWorldTransform();
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // current one. Making them equal starts the new kind without a leftover push.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    if (b.registered) InsertBody(rb);
    // Triggers take their kind from the body they belong to, so their flags and pairs are out of
    // date as well.
    for (Collider* c : b.triggers) {
        ApplyStandaloneFlags(*c);
        if (InBullet(c->slot_->object.get())) Reinsert(*c->slot_->object);
    }
}

void PhysicsWorld::BodyMassChanged(Rigidbody& rb) {
    UpdateInertia(rb);
}

// Takes every object out and puts it back, so that PairFilter judges all pairs again. The work
// grows with the number of objects in the scene, so it fits rare events such as an edit of the
// collision matrix.
void PhysicsWorld::RefilterPairs() {
    for (Rigidbody* rb : bodies_) Reinsert(*rb->slot_->body);
    for (Collider* c : colliders_) {
        if (InBullet(c->slot_->object.get())) Reinsert(*c->slot_->object);
    }
}

void PhysicsWorld::InsertBody(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    if (b.inWorld) return;
    // Group 1 and mask -1 play no part in pairing, since PairFilter replaces Bullet's group test.
    world_->addRigidBody(b.body.get(), 1, -1);
    b.inWorld = true;
}

// Removing the object drops its pairs along with their contacts; adding it creates pairs anew
// through PairFilter. Rigid bodies need their own calls because the dynamics world keeps a
// separate list of them.
void PhysicsWorld::Reinsert(btCollisionObject& object) {
    if (!InBullet(&object)) return;
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        world_->removeRigidBody(body);
        world_->addRigidBody(body, 1, -1);
    } else {
        world_->removeCollisionObject(&object);
        world_->addCollisionObject(&object, 1, -1);
    }
}

// --- body set-up -----------------------------------------------------------------------------

void PhysicsWorld::ApplyBodyFlags(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    btRigidBody& body = *b.body;
    UpdateInertia(rb);
    // The custom material flag is what makes Bullet call RecordCompoundChildren for contacts of
    // this body. Without it, contacts couldn't be traced to a child collider.
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setUserPointer(&rb);
    // A sleeping body stays asleep through a change of settings. One that is awake never falls
    // asleep by itself when kinematic, and starts its sleep timer from zero when dynamic.
    bool sleeping = body.getActivationState() == ISLAND_SLEEPING;
    if (b.kinematic) {
        body.forceActivationState(sleeping ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(sleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    ApplyConstraints(rb);
}

void PhysicsWorld::UpdateInertia(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    btRigidBody& body = *b.body;
    // Saved here because setMassProps changes the static flag by the mass it is given.
    int flags = body.getCollisionFlags();
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // A single convex child that isn't turned against the body can use its own exact formula.
        // All else goes through the compound, which takes the inertia of its bounding box. A
        // turned child is left out of the first case because its formula holds for its own axes,
        // not the body's.
        if (b.children.size() == 1 && !b.children[0]->slot_->shape->concave &&
            b.compound->getChildTransform(0).getRotation().dot(btQuaternion::getIdentity()) > 1.0f - 1e-6f) {
            b.children[0]->slot_->shape->shape->calculateLocalInertia(b.mass, inertia);
        } else if (!b.children.empty()) {
            b.compound->calculateLocalInertia(b.mass, inertia);
        } else {
            inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);
        }
        // Flat shapes give a zero axis; keep every axis turnable.
        float floor = b.mass * 1e-4f;
        // Bullet treats a zero inertia as an axis that can't turn. With mass 2 no axis goes below
        // 0.0002.
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], floor);
        body.setMassProps(b.mass, inertia);
    }
    // setMassProps marks a zero mass static; kinematic bodies must stay kinematic.
    body.setCollisionFlags(flags);
    // Brings the world-space tensor in line with the new values at the body's current orientation.
    body.updateInertiaTensor();
}

// Bullet multiplies the effect of forces and impulses by these factors, so 0 freezes a world axis
// and 1 leaves it free. Freezing only X rotation gives the angular factor (0, 1, 1).
void PhysicsWorld::ApplyConstraints(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    auto keep = [&](RigidbodyConstraints axis) { return HasConstraint(b.constraints, axis) ? 0.0f : 1.0f; };
    b.body->setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                      keep(RigidbodyConstraints::FreezePositionY),
                                      keep(RigidbodyConstraints::FreezePositionZ)));
    b.body->setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                       keep(RigidbodyConstraints::FreezeRotationY),
                                       keep(RigidbodyConstraints::FreezeRotationZ)));
}

// --- attachments ---------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBodyFor(Collider& collider) const {
    // Starts at the collider's own object and climbs, so the nearest registered body wins. Bodies
    // that aren't registered are passed over, and a collider below one may end up with a body
    // higher up.
    for (Transform* t = &collider.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
            if (rb->slot_->registered) return rb;
        }
    }
    return nullptr;
}

void PhysicsWorld::EnsureAttachments() {
    if (!topologyDirty_) return;
    // Cleared before the work starts, so a change flagged during the rebuild is kept for the next
    // sync.
    topologyDirty_ = false;
    RebuildAttachments();
}

void PhysicsWorld::RebuildAttachments() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        ColliderSlot& s = *c.slot_;
        // A character controller never joins a body, even when one sits on the same object or
        // above it.
        Rigidbody* want = s.character ? nullptr : FindBodyFor(c);
        // Triggers stay objects of their own even when they have a body, because the no-response
        // flag belongs to a whole Bullet object and not to one child of a compound.
        AttachMode wantMode = want && !c.isTrigger() ? AttachMode::Child : AttachMode::Standalone;
        if (s.reattach || s.mode != wantMode || s.body != want) {
            Detach(c);
            Attach(c, want);
        }
        s.reattach = false;
    }
    // Done after all colliders have been attached, so a body that gains five colliders is rebuilt
    // once and not five times.
    for (Rigidbody* rb : bodies_) {
        if (rb->slot_->compoundDirty) RebuildCompound(*rb);
    }
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* body) {
    ColliderSlot& s = *c.slot_;
    s.layer = c.gameObject().layer;
    s.pose = ObjectPose(c);
    if (body && !c.isTrigger() && !s.character) {
        // Nothing enters Bullet yet: RebuildCompound builds the shape and adds it as a child.
        s.mode = AttachMode::Child;
        s.body = body;
        body->slot_->solids.push_back(&c);
        body->slot_->compoundDirty = true;
        return;
    }
    EnsureShape(c);  // still detached: built directly
    s.mode = AttachMode::Standalone;
    // A trigger remembers its body although it isn't part of the compound: its kind and its owner
    // in PairFilter both come from there.
    s.body = body;
    if (body) body->slot_->triggers.push_back(&c);
    InsertStandalone(c);
}

void PhysicsWorld::InsertStandalone(Collider& c) {
    ColliderSlot& s = *c.slot_;
    // A collider may have no shape, for instance when BuildShape returned none. It then stays out
    // of the world until RebuildShape gets one and calls this again.
    if (!s.shape || InBullet(s.object.get())) return;
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *s.object;
    object.setCollisionShape(s.shape->shape.get());
    object.setUserPointer(&c);
    object.setUserIndex(OBJECT_COLLIDER);
    btTransform pose = ShapeWorldPose(c);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    ApplyStandaloneFlags(c);
    world_->addCollisionObject(&object, 1, -1);
    // A new static collider can appear against sleeping bodies, which would not react to it until
    // something woke them.
    if (KindOf(c) == BodyKind::None) {
        btVector3 lo, hi;
        object.getCollisionShape()->getAabb(pose, lo, hi);
        WakeAround(lo, hi);
    }
}

void PhysicsWorld::ApplyStandaloneFlags(Collider& c) {
    ColliderSlot& s = *c.slot_;
    if (!s.object) return;
    btCollisionObject& object = *s.object;
    // The object is reused when a collider is attached again, so flags of its former role have to
    // be cleared first.
    int flags = object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    BodyKind kind = KindOf(c);
    // A trigger on a dynamic body is still kinematic for Bullet: SyncCollider places it from its
    // transform, and the solver must not move it.
    flags |=
        kind == BodyKind::None ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Contacts with the object are still found and reported, but they push nothing.
    if (c.isTrigger() && !s.character) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Static objects rest; objects that follow a body or a controller stay awake so that
    // sleeping bodies next to them are still tested.
    object.forceActivationState(kind == BodyKind::None ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void PhysicsWorld::Detach(Collider& c) {
    ColliderSlot& s = *c.slot_;
    if (s.mode == AttachMode::Child && s.body) {
        Rigidbody& body = *s.body;
        EraseOne(body.slot_->solids, &c);
        s.body = nullptr;
        s.childIndex = -1;
        s.mode = AttachMode::Detached;
        // Rebuilt at once and not merely marked, because the compound still points at this
        // collider's shape, which the caller may free or replace next.
        RebuildCompound(body);
        return;
    }
    if (s.mode == AttachMode::Standalone) {
        if (s.body) EraseOne(s.body->slot_->triggers, &c);
        if (InBullet(s.object.get())) {
            // Asked while the slot still names its body; after the reset below, every trigger
            // would look static.
            bool isStatic = KindOf(c) == BodyKind::None;
            btVector3 lo, hi;
            s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
            world_->removeCollisionObject(s.object.get());
            // Comes after the removal, so that bodies which rested on the collider wake up to find
            // it gone.
            if (isStatic) WakeAround(lo, hi);
        }
    }
    s.mode = AttachMode::Detached;
    s.body = nullptr;
    s.childIndex = -1;
}

void PhysicsWorld::RebuildCompound(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    b.compoundDirty = false;
    btCompoundShape& compound = *b.compound;
    // Emptied before any shape is built, since EnsureShape may free a shape that this compound
    // still holds.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Colliders that get no shape this time keep -1, which other methods read as "not in the
    // compound".
    for (Collider* c : b.children) c->slot_->childIndex = -1;
    b.children.clear();

    Pose bodyPose = ObjectPose(rb);
    btTransform bodyInverse = bodyPose.ToBt().inverse();
    struct Entry {
        Collider* collider;
        btTransform local;
    };
    std::vector<Entry> entries;
    btVector3 weightedCenter(0, 0, 0);
    float totalWeight = 0.0f;
    // While this is set, EnsureShape builds a shape directly. Otherwise it would go through
    // RebuildShape, which calls this method again.
    inCompoundRebuild_ = true;
    for (Collider* c : b.solids) {
        ColliderShape* shape = EnsureShape(*c);
        if (!shape) continue;
        btTransform local = bodyInverse * ShapeWorldPose(*c);
        // Stored relative to the body's origin, before the shift to the centre of mass, so
        // SyncCollider can compare it with a freshly computed pose.
        c->slot_->childLocal = local;
        btVector3 lo, hi;
        shape->shape->getAabb(local, lo, hi);
        btVector3 extent = hi - lo;
        // Each shape weighs as much as its bounding box holds. The small minimum lets flat shapes
        // count and keeps the total above zero.
        float weight = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
        weightedCenter += (lo + hi) * 0.5f * weight;
        totalWeight += weight;
        entries.push_back({c, local});
    }
    inCompoundRebuild_ = false;
    // With a box of volume 1 at x = 0 and one of volume 3 at x = 4, the centre is (0 * 1 + 4 * 3)
    // / 4 = 3, and the children then sit at -3 and +1 from it.
    b.centerOfMass = totalWeight > 0.0f ? weightedCenter / totalWeight : btVector3(0, 0, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        btTransform childPose = entries[i].local;
        childPose.setOrigin(childPose.getOrigin() - b.centerOfMass);
        compound.addChildShape(childPose, entries[i].collider->slot_->shape->shape.get());
        // The position in `children`, the index in the compound and childIndex must stay the same
        // number, because ColliderAt turns the child index of a contact straight into a collider.
        entries[i].collider->slot_->childIndex = int(i);
        b.children.push_back(entries[i].collider);
    }
    compound.recalculateLocalAabb();
    b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                                 : b.compound.get());
    UpdateInertia(rb);
    // The centre of mass may have moved, so the Bullet frame moves with it. Otherwise the object
    // would jump by the difference at the next WriteBack.
    btTransform frame = bodyPose.ToBt() * btTransform(btQuaternion::getIdentity(), b.centerOfMass);
    b.body->setCenterOfMassTransform(frame);
    b.motion->target = frame;
    if (b.inWorld) {
        // Cached child algorithms and manifolds name children by index: start them afresh.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                    dispatcher_.get());
        world_->updateSingleAabb(b.body.get());
    }
}

// --- shapes --------------------------------------------------------------------------------------

btTransform PhysicsWorld::ShapeWorldPose(const Collider& collider) {
    // The scale is built into the shape itself by BuildShape, so the pose has none; only the
    // shape's centre offset still has to be scaled, and then turned with the object.
    const Transform& t = collider.transform();
    Vector3 offset = Vector3::Scale(collider.ShapeCenter(), t.lossyScale());
    if (collider.slot_->character || dynamic_cast<const CharacterController*>(&collider)) {
        // A controller's capsule stays upright whatever the object's rotation.
        return ToBt(t.position() + offset, Quaternion::identity);
    }
    Quaternion rotation = t.rotation();
    return ToBt(t.position() + rotation * offset, rotation);
}

// Returns the shape for the current scale, building it if it is stale; null if the collider has
// none. For an attached collider the work goes to RebuildShape, which also updates Bullet, so a
// call may rebuild the body's compound.
ColliderShape* PhysicsWorld::EnsureShape(Collider& c) {
    ColliderSlot& s = *c.slot_;
    Vector3 scale = c.transform().lossyScale();
    if (s.shapeDirty || !SameVector(scale, s.scale)) {
        if (s.mode != AttachMode::Detached && !inCompoundRebuild_) {
            RebuildShape(c, scale);
        } else {
            s.shape = c.BuildShape(scale);
            s.scale = scale;
            s.shapeDirty = false;
        }
    }
    return s.shape.get();
}

void PhysicsWorld::RebuildShape(Collider& c, Vector3 scale) {
    ColliderSlot& s = *c.slot_;
    // The old shape stays alive until nothing in Bullet points at it.
    std::unique_ptr<ColliderShape> old = std::move(s.shape);
    s.shape = c.BuildShape(scale);
    // Marked as current before RebuildCompound runs, because that calls EnsureShape on this
    // collider and would build the shape a second time.
    s.scale = scale;
    s.shapeDirty = false;
    if (s.mode == AttachMode::Child && s.body) {
        RebuildCompound(*s.body);
        return;
    }
    if (s.mode != AttachMode::Standalone) return;
    // Only a change to a static collider has to wake its neighbours by hand; the other kinds are
    // kept awake already.
    bool isStatic = KindOf(c) == BodyKind::None;
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    bool hadBox = false;
    if (InBullet(s.object.get())) {
        s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
        hadBox = true;
        if (!s.shape) {
            world_->removeCollisionObject(s.object.get());
        } else {
            s.object->setCollisionShape(s.shape->shape.get());
            // The cached algorithms and contacts of these pairs were made for the old shape.
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                        dispatcher_.get());
            world_->updateSingleAabb(s.object.get());
        }
    } else if (s.shape) {
        InsertStandalone(c);
    }
    if (isStatic && hadBox) {
        // The woken area covers both the old and the new box: a body may have rested on a part
        // that is gone or be met by a part that grew.
        if (s.shape) {
            btVector3 newLo, newHi;
            s.shape->shape->getAabb(s.object->getWorldTransform(), newLo, newHi);
            lo.setMin(newLo);
            hi.setMax(newHi);
        }
        WakeAround(lo, hi);
    }
}

bool PhysicsWorld::ShapeBounds(Collider& collider, Bounds& bounds) {
    ColliderShape* shape = EnsureShape(collider);
    if (!shape) return false;
    btTransform pose = ShapeWorldPose(collider);
    if (auto* hull = dynamic_cast<btConvexHullShape*>(shape->shape.get()); hull && hull->getNumPoints() > 0) {
        // Bullet's box of a turned hull is the turned local box; the points give the tight one.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int i = 0; i < hull->getNumPoints(); ++i) {
            btVector3 point = pose * hull->getScaledPoint(i);
            lo.setMin(point);
            hi.setMax(point);
        }
        bounds.SetMinMax(FromBt(lo), FromBt(hi));
        return true;
    }
    btVector3 lo, hi;
    shape->shape->getAabb(pose, lo, hi);
    // The amount the shape says its box is too large by is taken off on every side.
    btVector3 inset(shape->boundsInset, shape->boundsInset, shape->boundsInset);
    bounds.SetMinMax(FromBt(lo + inset), FromBt(hi - inset));
    return true;
}

void PhysicsWorld::WakeAround(btVector3 aabbMin, btVector3 aabbMax) {
    // Resting bodies can sit a small gap away from what holds them up, so the box is widened a
    // little to reach them.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    auto wake = [](btCollisionObject* object) {
        if (btRigidBody* body = btRigidBody::upcast(object)) {
            if (!body->isStaticOrKinematicObject()) body->activate(true);
        }
    };
    BroadphaseBox<decltype(wake)> callback(wake);
    broadphase_->aabbTest(aabbMin - pad, aabbMax + pad, callback);
}

// --- classification ------------------------------------------------------------------------

BodyKind PhysicsWorld::KindOf(const Collider& collider) const {
    const ColliderSlot& s = *collider.slot_;
    if (s.character) return BodyKind::Kinematic;
    if (!s.body) return BodyKind::None;
    return s.body->slot_->kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
}

BodyKind PhysicsWorld::KindOfObject(const btCollisionObject* object, bool& trigger, int& layer,
                                    const Rigidbody*& owner) const {
    trigger = false;
    owner = nullptr;
    layer = 0;
    if (object->getUserIndex() == OBJECT_BODY) {
        auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
        owner = rb;
        // A compound meets other objects by the layer of its body's object, whatever layers the
        // children are on. The value is the one cached in the slot, which SyncBody refreshes
        // together with the pairs.
        layer = rb->slot_->layer;
        return rb->slot_->kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    }
    if (object->getUserIndex() == OBJECT_COLLIDER) {
        auto* c = static_cast<const Collider*>(object->getUserPointer());
        trigger = c->isTrigger() && !c->slot_->character;
        layer = c->slot_->layer;
        owner = c->slot_->body;
        return KindOf(*c);
    }
    // An object with neither tag counts as None, on layer 0, without owner or trigger.
    return BodyKind::None;
}

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == OBJECT_COLLIDER) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() == OBJECT_BODY) {
        auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
        const auto& children = rb->slot_->children;
        if (children.empty()) return nullptr;
        // An index of -1 or one out of range falls back to the first child, so a body that has
        // children always gives a collider.
        if (childIndex >= 0 && childIndex < int(children.size())) return children[childIndex];
        return children.front();
    }
    return nullptr;
}

// Visits a standalone object as one collider and a body as its children, so queries can treat both
// alike. The world pose of a child is built for the call only; a visitor must not keep its
// address.
template <class F>
void PhysicsWorld::ForEachColliderShape(const btCollisionObject* object, F&& visit) const {
    if (object->getUserIndex() == OBJECT_COLLIDER) {
        visit(*static_cast<Collider*>(object->getUserPointer()), object->getCollisionShape(),
              object->getWorldTransform());
    } else if (object->getUserIndex() == OBJECT_BODY) {
        auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
        const BodySlot& b = *rb->slot_;
        const btTransform& bodyWorld = object->getWorldTransform();
        for (size_t i = 0; i < b.children.size(); ++i) {
            visit(*b.children[i], b.compound->getChildShape(int(i)),
                  bodyWorld * b.compound->getChildTransform(int(i)));
        }
    }
}

// Uses the layer of the collider's own object, so a query can tell apart children of one body. The
// mask ~(1 << 2) leaves out layer 2 only. Layers outside 0 to 31 never pass, which also keeps the
// shift valid.
bool PhysicsWorld::PassesQueryFilter(Collider& collider, int layerMask, bool hitTriggers) const {
    int layer = collider.gameObject().layer;
    if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1)) return false;
    if (collider.isTrigger() && !collider.slot_->character && !hitTriggers) return false;
    return true;
}

// --- sync and step ---------------------------------------------------------------------------------

void PhysicsWorld::Sync(bool forStep) {
    // The order matters: attachments settle each collider's mode and body, bodies then take their
    // new poses, and colliders are compared with those. Colliders that moved within a body only
    // mark its compound, so it is rebuilt once at the end.
    EnsureAttachments();
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], forStep);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    for (Rigidbody* rb : bodies_) {
        if (rb->slot_->compoundDirty) RebuildCompound(*rb);
    }
}

void PhysicsWorld::SyncForQuery() {
    // Passing false leaves requested moves of MovePosition and MoveRotation waiting for the next
    // step; a query doesn't carry them out.
    Sync(false);
    RefreshAabbs();
}

// Bullet updates its boxes at the start of a step, before bodies move, so afterwards they lag
// behind. They are refreshed only when a query needs them, and once per step at most.
void PhysicsWorld::RefreshAabbs() {
    if (!aabbsStale_) return;
    aabbsStale_ = false;
    world_->updateAabbs();
}

void PhysicsWorld::SyncBody(Rigidbody& rb, bool forStep) {
    BodySlot& b = *rb.slot_;
    Transform& t = rb.transform();
    if (forStep && (b.hasMovePosition || b.hasMoveRotation)) {
        // When only one of the two was requested, the other is kept from the transform. The move
        // goes into the transform and is then picked up below like any other change.
        Vector3 position = b.hasMovePosition ? b.movePosition : t.position();
        Quaternion rotation = b.hasMoveRotation ? b.moveRotation : t.rotation();
        b.hasMovePosition = b.hasMoveRotation = false;
        t.SetPositionAndRotation(position, rotation);
    }
    int layer = rb.gameObject().layer;
    if (layer != b.layer) {
        b.layer = layer;
        Reinsert(*b.body);
    }
    Pose pose = ObjectPose(rb);
    // WriteBack stores the pose it wrote, so motion from the simulation isn't mistaken for a
    // change made by game code. Only a real change gets past this line.
    if (pose.SameAs(b.pose)) return;
    b.pose = pose;
    btTransform frame = pose.ToBt() * btTransform(btQuaternion::getIdentity(), b.centerOfMass);
    b.motion->target = frame;
    b.body->setWorldTransform(frame);
    if (b.kinematic) {
        // Awake, Bullet derives the push velocity from the last step's pose; asleep, it just sits there.
        if (b.body->getActivationState() == ISLAND_SLEEPING) b.body->setInterpolationWorldTransform(frame);
    } else {
        // Moving the transform of a dynamic body is a jump and not a motion, so both poses are set
        // alike, and the body is woken to react to its new place.
        b.body->setInterpolationWorldTransform(frame);
        b.body->activate(true);
    }
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
}

void PhysicsWorld::SyncCollider(Collider& c) {
    ColliderSlot& s = *c.slot_;
    Transform& t = c.transform();
    Vector3 scale = t.lossyScale();
    if (s.shapeDirty || !SameVector(scale, s.scale)) RebuildShape(c, scale);
    if (s.mode == AttachMode::Standalone) {
        if (!InBullet(s.object.get())) return;
        int layer = c.gameObject().layer;
        if (layer != s.layer) {
            s.layer = layer;
            Reinsert(*s.object);
        }
        Pose pose = ObjectPose(c);
        if (pose.SameAs(s.pose)) return;
        s.pose = pose;
        btVector3 oldLo, oldHi;
        // Taken before the move, so that bodies at the old place as well as at the new one are
        // woken.
        s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), oldLo, oldHi);
        btTransform world = ShapeWorldPose(c);
        s.object->setWorldTransform(world);
        s.object->setInterpolationWorldTransform(world);
        world_->updateSingleAabb(s.object.get());
        if (KindOf(c) == BodyKind::None) {
            btVector3 lo, hi;
            s.object->getCollisionShape()->getAabb(world, lo, hi);
            lo.setMin(oldLo);
            hi.setMax(oldHi);
            WakeAround(lo, hi);
        }
    } else if (s.mode == AttachMode::Child && s.body && s.childIndex >= 0 &&
               &c.gameObject() != &s.body->gameObject()) {
        // A collider on a child object may move relative to its body, and only this comparison
        // notices it. One on the body's own object moves along with it and is skipped.
        btTransform local = ObjectPose(*s.body).ToBt().inverse() * ShapeWorldPose(c);
        if (!NearlySameTransform(local, s.childLocal)) s.body->slot_->compoundDirty = true;
    }
}

void PhysicsWorld::CharacterMoved(CharacterController& character) {
    ColliderSlot& s = *character.slot_;
    // Recording the pose here keeps the next SyncCollider from handling the same move again.
    s.pose = ObjectPose(character);
    if (!InBullet(s.object.get())) return;
    btTransform world = ShapeWorldPose(character);
    s.object->setWorldTransform(world);
    s.object->setInterpolationWorldTransform(world);
    world_->updateSingleAabb(s.object.get());
}

void PhysicsWorld::Step(float dt) {
    Sync(true);
    btVector3 gravity = ToBt(Physics::gravity);
    for (Rigidbody* rb : bodies_) {
        BodySlot& b = *rb->slot_;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        // Kept for the contact messages: after the solver has run, the speed at which two bodies
        // met is gone. It is taken for kinematic bodies too, before they are skipped.
        b.velocityBeforeStep = FromBt(body.getLinearVelocity());
        if (b.kinematic) continue;
        // Set anew in each step, so changes of Physics::gravity or useGravity take effect at the
        // next one.
        body.setGravity(rb->useGravity ? gravity : btVector3(0, 0, 0));
        body.setDamping(DampingFor(rb->drag, dt), DampingFor(rb->angularDrag, dt));
        if (b.pendingAngularAcceleration.sqrMagnitude() > 0.0f) {
            // Turns the acceleration into a change of velocity for this step: 10 radians per
            // second squared at dt 0.02 adds 0.2. The angular factor keeps frozen axes still.
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBt(b.pendingAngularAcceleration * dt) * body.getAngularFactor());
            b.pendingAngularAcceleration = Vector3::zero;
            body.activate(true);
        }
        ClampAngular(*rb, body);
    }
    // With zero substeps Bullet advances once by exactly dt, instead of collecting time and
    // running fixed steps of its own.
    world_->stepSimulation(dt, 0, dt);
    aabbsStale_ = true;
    WriteBack();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        BodySlot& b = *rb->slot_;
        // Kinematic bodies are led by their transforms, and sleeping ones haven't moved, so
        // neither is written.
        if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
        ClampAngular(*rb, *b.body);
        // Goes from the centre of mass back to the object's origin: a frame at (0, 1.5, 0) with
        // the centre at (0, 0.5, 0) puts an unrotated object at (0, 1, 0).
        btTransform pose =
            b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.centerOfMass);
        Transform& t = rb->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).normalized());
        // Read back from the transform and not taken from Bullet, so that any rounding on the way
        // can't look like an outside move in SyncBody.
        b.pose = ObjectPose(*rb);
    }
}

// --- contacts ------------------------------------------------------------------------------------------

namespace {

enum class Phase { Enter, Stay, Exit };

// Lists the components of the collider's object and, if it is another object, those of its body.
// References are kept because a handler may destroy components further down the list. Inactive
// objects get no messages.
std::vector<Ref<Component>> ReceiversOf(Collider& collider) {
    std::vector<Ref<Component>> receivers;
    auto addObject = [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (auto& component : object.components()) receivers.emplace_back(component.get());
    };
    addObject(collider.gameObject());
    Rigidbody* body = collider.attachedRigidbody();
    if (body && &body->gameObject() != &collider.gameObject()) addObject(body->gameObject());
    return receivers;
}

void SendTrigger(Collider& self, Collider& other, Phase phase) {
    Ref<Collider> otherRef(other);
    for (auto& receiver : ReceiversOf(self)) {
        Component* component = receiver.get();
        // Checked before every receiver, as an earlier one may have destroyed this component or
        // the other collider.
        if (!component || !otherRef) continue;
        const char* context = phase == Phase::Enter  ? "OnTriggerEnter"
                              : phase == Phase::Stay ? "OnTriggerStay"
                                                     : "OnTriggerExit";
        Guarded(context, component, [&] {
            if (phase == Phase::Enter)
                component->OnTriggerEnter(*otherRef);
            else if (phase == Phase::Stay)
                component->OnTriggerStay(*otherRef);
            else
                component->OnTriggerExit(*otherRef);
        });
    }
}

void SendCollision(Collider& self, Collision& collision, Phase phase) {
    for (auto& receiver : ReceiversOf(self)) {
        Component* component = receiver.get();
        if (!component) continue;
        const char* context = phase == Phase::Enter  ? "OnCollisionEnter"
                              : phase == Phase::Stay ? "OnCollisionStay"
                                                     : "OnCollisionExit";
        Guarded(context, component, [&] {
            if (phase == Phase::Enter)
                component->OnCollisionEnter(collision);
            else if (phase == Phase::Stay)
                component->OnCollisionStay(collision);
            else
                component->OnCollisionExit(collision);
        });
    }
}

}  // namespace

void PhysicsWorld::ReportContacts() {
    struct Current {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        bool sleeping = true;
        std::vector<ContactPoint> points;  // as seen from a
        Vector3 impulse;
    };
    // One entry per pair of colliders, however many points they share. A single manifold between
    // two compounds can feed several entries.
    std::map<physics::ContactPairKey, Current> current;
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        // Static objects are kept in the sleeping state, so a body at rest on the floor counts as
        // a sleeping pair.
        bool sleeping = !object0->isActive() && !object1->isActive();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > CONTACT_OFFSET) continue;
            Collider* c0 = ColliderAt(object0, point.m_index0);
            Collider* c1 = ColliderAt(object1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Ordering by instance ID gives a pair the same key, and the same a and b, in
            // whichever order Bullet lists the objects.
            bool swapped = c0->GetInstanceID() > c1->GetInstanceID();
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            auto [it, inserted] =
                current.try_emplace(physics::ContactPairKeyOf(a->GetInstanceID(), b->GetInstanceID()));
            Current& pair = it->second;
            if (inserted) {
                pair.a = a;
                pair.b = b;
            }
            // One manifold that is awake makes the whole pair awake.
            pair.sleeping = pair.sleeping && sleeping;
            // Bullet's normal points from body 1 to body 0.
            Vector3 normal = FromBt(point.m_normalWorldOnB).normalized();
            // After this the normal always points from b to a, so the impulse below is the one
            // that acts on a.
            if (swapped) normal = -normal;
            ContactPoint contact;
            // Halfway between the two surfaces, which are slightly apart or overlapping.
            contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = normal;
            contact.separation = point.getDistance();
            contact.impulse = normal * point.getAppliedImpulse();
            contact.thisCollider = a;
            contact.otherCollider = b;
            pair.points.push_back(contact);
            pair.impulse += contact.impulse;
        }
    }
    // The rule is checked again: a flag may have changed since Bullet paired the objects.
    for (auto it = current.begin(); it != current.end();) {
        Collider& a = *it->second.a;
        Collider& b = *it->second.b;
        BodyKind kindA = KindOf(a), kindB = KindOf(b);
        bool triggerA = a.isTrigger() && !a.slot_->character;
        bool triggerB = b.isTrigger() && !b.slot_->character;
        it->second.trigger = triggerA || triggerB;
        bool reports = it->second.trigger ? PairReportsTrigger(kindA, triggerA, kindB, triggerB)
                                          : PairReportsCollision(kindA, triggerA, kindB, triggerB);
        it = reports ? std::next(it) : current.erase(it);
    }

    // A controller reports its own velocity, a body the one it had before the step, and anything
    // else stands still.
    auto velocityOf = [](Collider& collider) -> Vector3 {
        if (collider.slot_->character) return collider.slot_->character->velocity();
        if (Rigidbody* body = collider.slot_->body) return body->slot_->velocityBeforeStep;
        return Vector3::zero;
    };
    auto bodyOf = [](Collider& collider) -> Rigidbody* { return collider.slot_->body; };
    // Tells both sides of one event. Handlers for a may destroy either collider, so b is told only
    // if both are still there.
    auto deliver = [&](Collider& a, Collider& b, bool trigger, Phase phase,
                       const std::vector<ContactPoint>& points, Vector3 impulse) {
        Ref<Collider> refA(a), refB(b);
        if (trigger) {
            SendTrigger(a, b, phase);
            if (refA && refB) SendTrigger(b, a, phase);
            return;
        }
        // The velocity of the other collider as seen from the receiver. If a falls at (0, -3, 0)
        // onto a fixed b, a gets (0, 3, 0) and b gets (0, -3, 0).
        Vector3 relative = velocityOf(b) - velocityOf(a);
        Collision forA(&b, bodyOf(b), relative, impulse, points);
        SendCollision(a, forA, phase);
        if (!refA || !refB) return;
        // For b the same points are seen from the other side: normals and impulses are reversed,
        // and the two colliders trade places.
        std::vector<ContactPoint> flipped = points;
        for (ContactPoint& p : flipped) {
            p.normal = -p.normal;
            p.impulse = -p.impulse;
            std::swap(p.thisCollider, p.otherCollider);
        }
        Collision forB(&a, bodyOf(a), -relative, -impulse, std::move(flipped));
        SendCollision(b, forB, phase);
    };

    struct Pending {
        Ref<Collider> a, b;
        bool trigger;
        Phase phase;
        std::vector<ContactPoint> points;
        Vector3 impulse;
    };
    // All events are gathered before the first is sent, because handlers may add, remove or change
    // colliders. Enter and stay messages go out before the exits.
    std::vector<Pending> pending;
    for (auto& [key, pair] : current) {
        auto before = pairs_.find(key);
        // A pair that turned from collision to trigger, or back, counts as new here and as ended
        // in the loop below, so it gets an exit of the old sort and an enter of the new one.
        bool known = before != pairs_.end() && before->second.trigger == pair.trigger;
        if (known && pair.sleeping) continue;  // resting bodies send no stay
        pending.push_back(
            {pair.a, pair.b, pair.trigger, known ? Phase::Stay : Phase::Enter, pair.points, pair.impulse});
    }
    for (auto& [key, pair] : pairs_) {
        auto now = current.find(key);
        if (now != current.end() && now->second.trigger == pair.trigger) continue;
        // A disabled or destroyed collider leaves without an exit message.
        Collider* a = pair.a.get();
        Collider* b = pair.b.get();
        if (!a || !b || !a->slot_->registered || !b->slot_->registered) continue;
        pending.push_back({pair.a, pair.b, pair.trigger, Phase::Exit, {}, Vector3::zero});
    }
    // Replaced before any handler runs, so the record of this step doesn't depend on what handlers
    // do.
    pairs_.clear();
    for (auto& [key, pair] : current) pairs_[key] = PairState{pair.a, pair.b, pair.trigger};

    for (Pending& event : pending) {
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        // An earlier event's handler may have destroyed one of them.
        if (!a || !b) continue;
        deliver(*a, *b, event.trigger, event.phase, event.points, event.impulse);
    }
}

// --- queries -------------------------------------------------------------------------------------------

void PhysicsWorld::RayCast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& hits) {
    hits.clear();
    SyncForQuery();
    // Written as a negation so that a NaN distance is refused as well.
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.0f)) return;
    direction = direction.normalized();
    btVector3 from = ToBt(origin);
    btVector3 dir = ToBt(direction);
    // Bullet works on a segment; it is clipped to the occupied world so long rays keep precision.
    btVector3 worldMin, worldMax;
    broadphase_->getBroadphaseAabb(worldMin, worldMax);
    if (worldMin.x() > worldMax.x()) return;
    // One unit of room keeps the segment's end from falling right on the outermost surfaces. From
    // x = 0 along +x in a world that ends at x = 50, an unlimited ray becomes 51 long.
    btVector3 pad(1, 1, 1);
    float length = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    if (!ClipRayToBox(from, dir, worldMin - pad, worldMax + pad, length)) return;
    length = std::min(length, maxDistance);
    // BroadphaseRay can't take a segment without length.
    if (!(length > 0.0f)) return;
    btVector3 to = from + dir * length;
    btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);

    auto visit = [&](btCollisionObject* object) {
        ForEachColliderShape(
            object, [&](Collider& collider, const btCollisionShape* shape, const btTransform& world) {
                if (!PassesQueryFilter(collider, layerMask, hitTriggers)) return;
                ShapeRayResult result;
                result.shapeWorld = &world;
                btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, world, result);
                if (!result.hasHit()) return;
                // A ray that starts inside a solid shape does not report it.
                if (result.m_closestHitFraction <= 0.0f && shape->isConvex()) return;
                RaycastHit hit;
                // The fraction refers to the clipped segment, not to maxDistance: half of a 51
                // unit segment is 25.5 units.
                hit.distance = result.m_closestHitFraction * length;
                hit.point = origin + direction * hit.distance;
                Vector3 normal = FromBt(result.normal).normalized();
                // A mesh triangle may be hit from behind; the reported normal is turned to face
                // the ray's origin.
                if (Vector3::Dot(normal, direction) > 0.0f) normal = -normal;
                hit.normal = normal;
                hit.collider = Ref<Collider>(collider);
                auto* mesh = dynamic_cast<MeshCollider*>(&collider);
                // Triangle data is given only for meshes tested as triangles. A convex mesh is
                // tested as a hull and has no triangle to name.
                if (mesh && !mesh->convex() && result.triangle >= 0) {
                    hit.triangleIndex = result.triangle;
                    mesh->SurfaceCoordinates(result.triangle, hit.point, hit.barycentricCoordinate,
                                             hit.textureCoord);
                }
                hits.push_back(std::move(hit));
            });
    };
    BroadphaseRay<decltype(visit)> callback(from, to, visit);
    broadphase_->rayTest(from, to, callback);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // The nearest hit is known only after all candidates have been tested, because the broadphase
    // walk doesn't return them sorted by true distance.
    if (nearestOnly && hits.size() > 1) hits.resize(1);
}

// Tests one collider and applies neither layer mask nor trigger setting. `hit` is left as it was
// when the ray misses.
bool PhysicsWorld::RayCastCollider(Collider& collider, Vector3 origin, Vector3 direction, float maxDistance,
                                   RaycastHit& hit) {
    // Comes before the slot is read, since the sync may change the collider's mode, object and
    // child index.
    SyncForQuery();
    ColliderSlot& s = *collider.slot_;
    if (!s.registered || direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.0f)) return false;
    const btCollisionObject* object = nullptr;
    if (s.mode == AttachMode::Standalone && InBullet(s.object.get())) object = s.object.get();
    if (s.mode == AttachMode::Child && s.body && s.childIndex >= 0) object = s.body->slot_->body.get();
    if (!object) return false;
    direction = direction.normalized();
    Bounds box;
    if (!ShapeBounds(collider, box)) return false;
    float length = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    btVector3 pad(1, 1, 1);
    // Clipped to this collider's own box, again so that a long ray keeps its precision. A ray that
    // misses the padded box needs no shape test.
    if (!ClipRayToBox(ToBt(origin), ToBt(direction), ToBt(box.min()) - pad, ToBt(box.max()) + pad, length))
        return false;
    length = std::min(length, maxDistance);
    std::vector<RaycastHit> found;
    btTransform fromPose(btQuaternion::getIdentity(), ToBt(origin));
    btTransform toPose(btQuaternion::getIdentity(), ToBt(origin + direction * length));
    bool any = false;
    ForEachColliderShape(object, [&](Collider& candidate, const btCollisionShape* shape,
                                     const btTransform& world) {
        // The object may be a body with several children; only the requested one is tested.
        if (&candidate != &collider) return;
        ShapeRayResult result;
        result.shapeWorld = &world;
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(object), shape,
                                        world, result);
        if (!result.hasHit() || (result.m_closestHitFraction <= 0.0f && shape->isConvex())) return;
        // Starts from an empty result, so no triangle data of an earlier use of `hit` remains.
        hit = RaycastHit();
        hit.distance = result.m_closestHitFraction * length;
        hit.point = origin + direction * hit.distance;
        Vector3 normal = FromBt(result.normal).normalized();
        hit.normal = Vector3::Dot(normal, direction) > 0.0f ? -normal : normal;
        hit.collider = Ref<Collider>(collider);
        auto* mesh = dynamic_cast<MeshCollider*>(&collider);
        if (mesh && !mesh->convex() && result.triangle >= 0) {
            hit.triangleIndex = result.triangle;
            mesh->SurfaceCoordinates(result.triangle, hit.point, hit.barycentricCoordinate, hit.textureCoord);
        }
        any = true;
    });
    return any;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                             bool hitTriggers) {
    SyncForQuery();
    std::vector<Collider*> found;
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    // A temporary object that is never added to the world; contactPairTest works without that.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    // Collected first and tested later, so no contact tests run in the middle of the broadphase
    // walk.
    std::vector<btCollisionObject*> candidates;
    auto collect = [&](btCollisionObject* object) { candidates.push_back(object); };
    BroadphaseBox<decltype(collect)> callback(collect);
    broadphase_->aabbTest(lo, hi, callback);
    for (btCollisionObject* object : candidates) {
        ForEachColliderShape(
            object, [&](Collider& collider, const btCollisionShape* childShape, const btTransform& world) {
                if (!PassesQueryFilter(collider, layerMask, hitTriggers)) return;
                if (std::find(found.begin(), found.end(), &collider) != found.end()) return;
                // Each child is wrapped in an object of its own, because a test against the whole
                // body would tell that it is touched but not which collider.
                btCollisionObject probe;
                probe.setCollisionShape(const_cast<btCollisionShape*>(childShape));
                probe.setWorldTransform(world);
                AnyContact contact;
                world_->contactPairTest(&query, &probe, contact);
                if (contact.touching) found.push_back(&collider);
            });
    }
    return found;
}

bool PhysicsWorld::Penetration(btCollisionShape& a, const btTransform& poseA, btCollisionShape& b,
                               const btTransform& poseB, btVector3& direction, float& distance) {
    btCollisionObject objectA, objectB;
    objectA.setCollisionShape(&a);
    objectA.setWorldTransform(poseA);
    objectB.setCollisionShape(&b);
    objectB.setWorldTransform(poseB);
    DeepestContact contact;
    contact.self = &objectA;
    world_->contactPairTest(&objectA, &objectB, contact);
    // Shapes that only touch have a depth of zero and don't count as overlapping. The outputs are
    // left unchanged in that case.
    if (contact.deepest >= 0.0f || contact.normal.length2() < 1e-12f) return false;
    direction = contact.normal.normalized();
    // Depth is negative in Bullet: -0.2 becomes a distance of 0.2.
    distance = -contact.deepest;
    return true;
}

PhysicsWorld::SweepHit PhysicsWorld::SweepCharacter(CharacterController& character, const btTransform& from,
                                                    Vector3 direction, float distance) {
    // Moves the controller's shape along a straight line and returns the first obstacle.
    // `direction` must have unit length, since the hit distance is a fraction of `distance`.
    // Without a shape or a positive distance the result is a miss.
    SweepHit hit;
    ColliderShape* shape = EnsureShape(character);
    if (!shape || distance <= 0.0f) return hit;
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        const PhysicsWorld* world = nullptr;
        const btCollisionObject* self = nullptr;
        int layer = 0;
        int child = -1;
        Callback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
        // Leaves out the controller's own object, triggers, and layers that don't collide with the
        // controller's.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object == self) return false;
            bool trigger = false;
            int otherLayer = 0;
            const Rigidbody* owner = nullptr;
            world->KindOfObject(object, trigger, otherLayer, owner);
            if (object->getUserIndex() != OBJECT_BODY && object->getUserIndex() != OBJECT_COLLIDER)
                return false;
            return !trigger && LayersCollide(layer, otherLayer);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            if (result.m_hitFraction <= m_closestHitFraction) {
                // For a convex child of a compound Bullet gives shape part -1 and puts the child's
                // index in the triangle field. In other cases the field holds a real triangle,
                // which must not be taken for a child.
                child = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart == -1
                            ? result.m_localShapeInfo->m_triangleIndex
                            : -1;
            }
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    };
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(direction * distance));
    Callback callback(from.getOrigin(), to.getOrigin());
    callback.world = this;
    callback.self = character.slot_->object.get();
    callback.layer = character.gameObject().layer;
    // The cast requires that a controller's shape is convex, which a capsule is. The last argument
    // allows no penetration.
    world_->convexSweepTest(static_cast<btConvexShape*>(shape->shape.get()), from, to, callback, 0.0f);
    if (!callback.hasHit()) return hit;
    hit.hit = true;
    hit.distance = callback.m_closestHitFraction * distance;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld).normalized();
    // Turned against the movement, so callers can rely on its side.
    if (Vector3::Dot(hit.normal, direction) > 0.0f) hit.normal = -hit.normal;
    hit.collider = ColliderAt(callback.m_hitCollisionObject, callback.child);
    return hit;
}

Vector3 PhysicsWorld::DepenetrateCharacter(CharacterController& character, Vector3 center) {
    ColliderShape* shape = EnsureShape(character);
    if (!shape) return center;
    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world = nullptr;
        const btCollisionObject* self = nullptr;
        int layer = 0;
        float deepest = 0.0f;
        btVector3 push{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The controller's own object is normally at the same place as the probe and would
            // always be found.
            if (object == self) return false;
            if (object->getUserIndex() != OBJECT_BODY && object->getUserIndex() != OBJECT_COLLIDER)
                return false;
            bool trigger = false;
            int otherLayer = 0;
            const Rigidbody* owner = nullptr;
            // Bodies the simulation moves push themselves out; the controller yields only to
            // what does not move.
            if (world->KindOfObject(object, trigger, otherLayer, owner) == BodyKind::Dynamic) return false;
            return !trigger && LayersCollide(layer, otherLayer);
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float distance = point.getDistance();
            if (distance < deepest) {
                deepest = distance;
                push = wrap0->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            }
            return 0;
        }
    };
    btCollisionObject probe;
    probe.setCollisionShape(shape->shape.get());
    // Each pass looks at the deepest overlap only, and a move can lead to another one, so the test
    // is repeated from the new centre, four times at most.
    for (int iteration = 0; iteration < 4; ++iteration) {
        // No rotation, in line with ShapeWorldPose, which keeps the capsule upright.
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        Callback callback;
        callback.world = this;
        callback.self = character.slot_->object.get();
        callback.layer = character.gameObject().layer;
        world_->contactTest(&probe, callback);
        // Overlaps under 0.0001 are accepted, which ends the loop early when little or nothing is
        // left.
        if (callback.deepest > -1e-4f || callback.push.length2() < 1e-12f) break;
        // The step is the depth plus 0.0001: a depth of 0.05 gives 0.0501. Only the local centre
        // changes here; the transform and the Bullet object are left to the caller.
        center += FromBt(callback.push.normalized()) * (-callback.deepest + 1e-4f);
    }
    return center;
}

}  // namespace engine::physics3d
