#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody2D;

// Base of the 2D joints. A joint ties the Rigidbody2D on its own object (added with the joint
// when missing) to `connectedBody`, or to a fixed point in the world when none was set (a
// connected body that was destroyed leaves the joint unmade). The
// Box2D joint is made lazily, before the next step or query, once both bodies exist; it goes
// away while the joint is disabled or either body is inactive, and comes back when they return.
class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    Ref<Rigidbody2D> connectedBody() const { return connectedBody_; }
    void SetConnectedBody(const Ref<Rigidbody2D>& body);
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);
    Rigidbody2D* attachedRigidbody() const;
    // Whether the Box2D joint exists now.
    bool isBuilt() const { return joint_ != nullptr; }
    // Force (N) and torque (N m) the joint applied over a step of `timeStep` seconds.
    Vector2 GetReactionForce(float timeStep) const;
    float GetReactionTorque(float timeStep) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Joint2D() = default;
    // Makes the Box2D joint between the own body and `connected` (the world's ground body when
    // `connectedIsGround`). Called with the world unlocked; the world owns the result.
    virtual b2Joint* CreateB2Joint(b2World& world, b2Body& own, b2Body& connected,
                                   bool connectedIsGround) = 0;
    // Subtypes call this when a value that only a new Box2D joint can take has changed.
    void MarkJointChanged();
    // Called when connectedBody changes, before the joint is remade.
    virtual void OnConnectedBodyChanged() {}
    b2Joint* b2joint() const { return joint_; }

private:
    friend class PhysicsWorld2D;
    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;
    int registryIndex_ = -1;
    b2Joint* joint_ = nullptr;  // owned by the b2World
    bool needsBuild_ = true;
    bool reportedSelfJoint_ = false;
};

}  // namespace engine
