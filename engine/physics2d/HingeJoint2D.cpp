/*
 * Wraps a Box2D revolute joint whose motor and limits can change while it exists. The setters
 * store their value and call ApplyMotorAndLimits, which does nothing until a joint is built;
 * CreateB2Joint copies the same stored values into the definition, so the two places must stay in
 * step. Degrees are used on this side and radians in Box2D, with the conversion done at each
 * crossing.
 */
#include "engine/physics2d/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
// The unchecked cast holds because CreateB2Joint makes nothing but revolute joints.
b2RevoluteJoint* AsRevolute(b2Joint* joint) {
    return static_cast<b2RevoluteJoint*>(joint);
}
}  // namespace

void HingeJoint2D::SetUseMotor(bool value) {
    useMotor_ = value;
    ApplyMotorAndLimits();
}

void HingeJoint2D::SetMotor(const JointMotor2D& value) {
    motor_ = value;
    useMotor_ = true;
    ApplyMotorAndLimits();
}

void HingeJoint2D::SetUseLimits(bool value) {
    useLimits_ = value;
    ApplyMotorAndLimits();
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& value) {
    limits_ = value;
    ApplyMotorAndLimits();
}

void HingeJoint2D::ApplyMotorAndLimits() {
    b2RevoluteJoint* joint = AsRevolute(b2joint());
    if (!joint) return;
    joint->EnableMotor(useMotor_);
    joint->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
    joint->SetMaxMotorTorque(motor_.maxMotorTorque);
    joint->EnableLimit(useLimits_);
    // Box2D needs lower <= upper, so swapped limits are put in order: min 30 and max -30 become
    // -30 to 30.
    joint->SetLimits(Mathf::Min(limits_.min, limits_.max) * Mathf::Deg2Rad,
                     Mathf::Max(limits_.min, limits_.max) * Mathf::Deg2Rad);
    // Joints between sleeping bodies are not solved, so both are woken for the new settings to
    // act.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

float HingeJoint2D::jointAngle() const {
    return b2joint() ? AsRevolute(b2joint())->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return b2joint() ? AsRevolute(b2joint())->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::GetMotorTorque(float timeStep) const {
    // Box2D wants the inverse step, 0.02 s becoming 50; the negated test also turns away NaN.
    if (!b2joint() || !(timeStep > 0)) return 0.0f;
    return AsRevolute(b2joint())->GetMotorTorque(1.0f / timeStep);
}

// Box2D's body B is the one that turns relative to A, so the own body is B.
b2Joint* HingeJoint2D::CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool) {
    Vector2 ownAnchor, connectedAnchor;
    ResolveAnchors(ownAnchor, connectedAnchor);
    b2RevoluteJointDef def;
    def.bodyA = &connected;
    def.bodyB = &own;
    def.collideConnected = enableCollision();
    def.localAnchorA = connected.GetLocalPoint(b2Vec2(connectedAnchor.x, connectedAnchor.y));
    def.localAnchorB = own.GetLocalPoint(b2Vec2(ownAnchor.x, ownAnchor.y));
    // Makes the angle at creation read as 0: with own at 50 and connected at 20 the reference is
    // 30, and turning own to 65 gives a joint angle of 15.
    def.referenceAngle = own.GetAngle() - connected.GetAngle();
    def.enableLimit = useLimits_;
    def.lowerAngle = Mathf::Min(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.upperAngle = Mathf::Max(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = motor_.maxMotorTorque;
    return world.CreateJoint(&def);
}

ENGINE_REFLECT(HingeJoint2D, "engine.HingeJoint2D") {
    type.Base<AnchoredJoint2D>();
    // SetMotor switches useMotor on, so a stored useMotor of false survives only when it is
    // written after motor.
    type.Property("motor", &HingeJoint2D::motor, &HingeJoint2D::SetMotor);
    type.Property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::SetUseMotor);
    type.Property("limits", &HingeJoint2D::limits, &HingeJoint2D::SetLimits);
    type.Property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits);
    type.Method("SetUseMotor", &HingeJoint2D::SetUseMotor);
    type.Method("SetUseLimits", &HingeJoint2D::SetUseLimits);
}

}  // namespace engine
