#pragma once
// Internal to engine/physics3d: the one Bullet world behind Physics, Rigidbody and the
// colliders. Game code never includes this header.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/physics/ContactRule.h"
#include "engine/physics3d/BulletMath.h"
#include "engine/physics3d/RigidbodyConstraints.h"

namespace engine {
class Collider;
class Rigidbody;
class CharacterController;
class GameObject;
struct RaycastHit;
}  // namespace engine

namespace engine::physics3d {

using physics::BodyKind;
using physics::PairReportsCollision;
using physics::PairReportsTrigger;

// A built Bullet shape with the storage it reads. Owned by its collider.
struct ColliderShape {
    ColliderShape();
    ~ColliderShape();
    std::unique_ptr<btCollisionShape> shape;
    // Mesh colliders: vertices with the world scale applied (x, y, z per vertex), the indices
    // and the interface Bullet reads them through.
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    // Bullet pads some shapes' boxes beyond the surface (convex hulls); bounds remove it.
    float boundsInset = 0.0f;
    bool concave = false;
};

// Tags in btCollisionObject::getUserIndex(): what getUserPointer() points at.
inline constexpr int OBJECT_COLLIDER = 1;  // a Collider standing alone
inline constexpr int OBJECT_BODY = 2;      // a Rigidbody (its compound holds the solid colliders)

enum class AttachMode { Detached, Standalone, Child };

// The world's bookkeeping for one collider.
struct ColliderSlot {
    ColliderSlot();
    ~ColliderSlot();
    std::unique_ptr<ColliderShape> shape;
    // A collider that stands alone in the world (static, a trigger on a body, a character).
    std::unique_ptr<btCollisionObject> object;
    AttachMode mode = AttachMode::Detached;
    Rigidbody* body = nullptr;  // the body it moves with; valid while both are registered
    int childIndex = -1;        // its child in the body's compound, -1 when not a child
    CharacterController* character = nullptr;
    bool registered = false;
    bool shapeDirty = true;
    bool reattach = false;
    int registryIndex = -1;
    // What the world last saw.
    Pose pose;
    Vector3 scale{1, 1, 1};
    int layer = 0;
    btTransform childLocal = btTransform::getIdentity();
};

// Holds a kinematic body's target so Bullet derives its velocity from the move.
class BodyMotionState : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& worldTrans) const override { worldTrans = target; }
    void setWorldTransform(const btTransform&) override {}
};

// The world's bookkeeping for one Rigidbody.
struct BodySlot {
    BodySlot();
    ~BodySlot();
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<BodyMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> solids;    // attached non-trigger colliders
    std::vector<Collider*> children;  // child i of the compound (solids that have a shape)
    std::vector<Collider*> triggers;  // attached trigger colliders (standalone objects)
    btVector3 centerOfMass{0, 0, 0};  // local to the body's object, world scale
    float mass = 1.0f;
    bool kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool registered = false;
    bool inWorld = false;
    bool compoundDirty = true;
    int registryIndex = -1;
    Pose pose;
    int layer = 0;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 pendingAngularAcceleration;  // radians per second squared, for the next step
    Vector3 velocityBeforeStep;
};

class PhysicsWorld {
public:
    // The world, created on first use; Existing() does not create it.
    static PhysicsWorld& Get();
    static PhysicsWorld* Existing();
    // Drops the world (a fresh run). Registered components must be gone already.
    static void Destroy();
    ~PhysicsWorld();

    // Registration from the components' OnEnable / OnDisable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void MarkTopologyDirty() { topologyDirty_ = true; }
    // A collider's trigger flag changed: it moves between a body's compound and standing alone.
    void ColliderModeChanged(Collider& collider);
    // isKinematic changed: flags, mass and pair filtering are redone at once.
    void BodyKindChanged(Rigidbody& body);
    void BodyMassChanged(Rigidbody& body);
    // The collision matrix changed: every pair is filtered again.
    void RefilterPairs();

    // Brings Bullet up to date with the scene: attachments, shapes, transforms, box bounds.
    // For a step, pending MovePosition / MoveRotation are applied too.
    void Sync(bool forStep);
    // Sync plus fresh broadphase boxes, before a query.
    void SyncForQuery();
    // Attachments up to date (cheap when nothing changed).
    void EnsureAttachments();
    // After CharacterController::Move placed the controller: its object follows at once.
    void CharacterMoved(CharacterController& character);
    void Step(float deltaSeconds);
    // Raises this step's contact messages (after the step, outside Bullet).
    void ReportContacts();

    // --- queries (each syncs first) ------------------------------------------------------
    // Hits along a ray (direction of length 1), one per collider, nearest first.
    void RayCast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                 bool nearestOnly, std::vector<RaycastHit>& hits);
    bool RayCastCollider(Collider& collider, Vector3 origin, Vector3 direction, float maxDistance,
                         RaycastHit& hit);
    // Colliders whose shapes touch or overlap `shape` at `pose`, in no particular order.
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                   bool hitTriggers);
    // Deepest penetration of two shapes; false when they do not overlap.
    bool Penetration(btCollisionShape& a, const btTransform& poseA, btCollisionShape& b,
                     const btTransform& poseB, btVector3& direction, float& distance);

    struct SweepHit {
        bool hit = false;
        float distance = 0.0f;  // along the sweep, world units
        Vector3 point;
        Vector3 normal;
        Collider* collider = nullptr;
    };
    // Sweeps the character's capsule from `from` along unit `direction`, ignoring itself and
    // triggers, honouring the layer matrix.
    SweepHit SweepCharacter(CharacterController& character, const btTransform& from, Vector3 direction,
                            float distance);
    // Moves the character's capsule (centre at `center`) out of what it penetrates; returns the
    // corrected centre.
    Vector3 DepenetrateCharacter(CharacterController& character, Vector3 center);

    // --- helpers for the components -------------------------------------------------------
    // The collider's shape at the object's current scale, built now when needed (also for a
    // collider that is not registered). nullptr when the collider has no usable shape.
    ColliderShape* EnsureShape(Collider& collider);
    // Where the collider's shape sits in the world (its transform with the centre offset).
    static btTransform ShapeWorldPose(const Collider& collider);
    BodyKind KindOf(const Collider& collider) const;
    // The world-space box of the collider's shape, registered or not (false when it has none).
    bool ShapeBounds(Collider& collider, Bounds& bounds);
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    // Body set-up that needs no world: flags, mass and inertia, axis locks.
    static void ApplyBodyFlags(Rigidbody& body);
    static void UpdateInertia(Rigidbody& body);
    static void ApplyConstraints(Rigidbody& body);

    static constexpr float CONTACT_OFFSET = 0.01f;  // surfaces closer than this count as touching

private:
    PhysicsWorld();
    friend class PairFilter;

    Rigidbody* FindBodyFor(Collider& collider) const;
    void Attach(Collider& collider, Rigidbody* body);
    void Detach(Collider& collider);
    void RebuildAttachments();
    void RebuildCompound(Rigidbody& body);
    void RebuildShape(Collider& collider, Vector3 scale);
    void ApplyStandaloneFlags(Collider& collider);
    void InsertStandalone(Collider& collider);
    void Reinsert(btCollisionObject& object);
    void InsertBody(Rigidbody& body);
    void WakeAround(btVector3 aabbMin, btVector3 aabbMax);
    void RefreshAabbs();
    // The collider a contact or query reports for a Bullet object and compound child.
    Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;
    BodyKind KindOfObject(const btCollisionObject* object, bool& trigger, int& layer,
                          const Rigidbody*& owner) const;
    // Calls visit(collider, shape, worldTransform) for each collider of a Bullet object.
    template <class F>
    void ForEachColliderShape(const btCollisionObject* object, F&& visit) const;
    bool PassesQueryFilter(Collider& collider, int layerMask, bool hitTriggers) const;
    void SyncBody(Rigidbody& body, bool forStep);
    void SyncCollider(Collider& collider);
    void WriteBack();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool topologyDirty_ = false;
    bool aabbsStale_ = false;
    bool inCompoundRebuild_ = false;

    // Touching pairs of the last report, by collider instance ids (lower first).
    struct PairState {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
    };
    std::map<physics::ContactPairKey, PairState> pairs_;
};

}  // namespace engine::physics3d
