/*
 * Connects a chassis to a wheel with a Box2D wheel joint, which adds a suspension spring and an
 * optional motor. CreateB2Joint builds the joint from the stored settings; later changes go to the
 * live joint through ApplyMotor and ApplySpring, except those that need a new axis or limit, which
 * mark the joint as changed. Angles and speeds are in degrees on this side and radians in Box2D,
 * so they are converted at each crossing.
 */
#include "engine/physics2d/WheelJoint2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
// The cast is unchecked; it holds because CreateB2Joint below makes nothing but wheel joints. Null
// stays null, so callers test for it.
b2WheelJoint* AsWheel(b2Joint* joint) {
    return static_cast<b2WheelJoint*>(joint);
}
}  // namespace

void WheelJoint2D::SetSuspension(const JointSuspension2D& value) {
    // The axis and the rigid limit are set only in CreateB2Joint, so a new angle or a frequency
    // crossing zero needs a rebuild. Going from 2 to 4 Hz only retunes the spring; going from 2 to
    // 0 must add the limit. The comparison has to come before suspension_ is overwritten.
    bool axisMoved = value.angle != suspension_.angle || (value.frequency > 0) != (suspension_.frequency > 0);
    suspension_ = value;
    if (axisMoved)
        MarkJointChanged();
    else
        ApplySpring();
}

void WheelJoint2D::SetUseMotor(bool value) {
    useMotor_ = value;
    ApplyMotor();
}

void WheelJoint2D::SetMotor(const JointMotor2D& value) {
    motor_ = value;
    // To store motor settings with the motor off, call SetUseMotor(false) after this.
    useMotor_ = true;
    ApplyMotor();
}

void WheelJoint2D::ApplyMotor() {
    b2WheelJoint* joint = AsWheel(b2joint());
    if (!joint) return;
    joint->EnableMotor(useMotor_);
    joint->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
    joint->SetMaxMotorTorque(motor_.maxMotorTorque);
    // Box2D does not simulate sleeping bodies, so a parked vehicle has to be woken for the motor
    // to act.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::ApplySpring() {
    b2WheelJoint* joint = AsWheel(b2joint());
    if (!joint) return;
    float stiffness = 0.0f, damping = 0.0f;
    // The spring is tuned to the reduced mass of the pair: a 3 kg chassis and a 1 kg wheel count
    // as 3 * 1 / (3 + 1) = 0.75 kg.
    b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, joint->GetBodyA(),
                      joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

float WheelJoint2D::jointTranslation() const {
    return b2joint() ? AsWheel(b2joint())->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::jointLinearSpeed() const {
    return b2joint() ? AsWheel(b2joint())->GetJointLinearSpeed() : 0.0f;
}

float WheelJoint2D::jointAngle() const {
    return b2joint() ? AsWheel(b2joint())->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float WheelJoint2D::jointSpeed() const {
    return b2joint() ? AsWheel(b2joint())->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}

float WheelJoint2D::GetMotorTorque(float timeStep) const {
    // Written as a negation so that NaN is rejected along with zero and negative steps. Box2D
    // takes the inverse step: 0.02 s becomes 50.
    if (!b2joint() || !(timeStep > 0)) return 0.0f;
    return AsWheel(b2joint())->GetMotorTorque(1.0f / timeStep);
}

// The chassis (own body) carries the axis; the wheel is the connected body.
b2Joint* WheelJoint2D::CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool) {
    Vector2 ownAnchor, connectedAnchor;
    ResolveAnchors(ownAnchor, connectedAnchor);
    b2WheelJointDef def;
    def.bodyA = &own;
    def.bodyB = &connected;
    def.collideConnected = enableCollision();
    def.localAnchorA = own.GetLocalPoint(b2Vec2(ownAnchor.x, ownAnchor.y));
    def.localAnchorB = connected.GetLocalPoint(b2Vec2(connectedAnchor.x, connectedAnchor.y));
    float angle = suspension_.angle * Mathf::Deg2Rad;
    // The angle is measured against the world axes when the joint is built, then stored in the
    // chassis frame so the axis turns with the chassis. An angle of 90 gives (0, 1), straight up.
    def.localAxisA = own.GetLocalVector(b2Vec2(std::cos(angle), std::sin(angle)));
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = motor_.maxMotorTorque;
    b2LinearStiffness(def.stiffness, def.damping, suspension_.frequency, suspension_.dampingRatio, &own,
                      &connected);
    // Box2D's wheel without stiffness slides freely; the platform's frequency 0 means rigid.
    if (!(suspension_.frequency > 0)) {
        // Equal limits at 0 leave the wheel no travel along the axis, while it can still spin.
        def.enableLimit = true;
        def.lowerTranslation = def.upperTranslation = 0.0f;
    }
    return world.CreateJoint(&def);
}

ENGINE_REFLECT(WheelJoint2D, "engine.WheelJoint2D") {
    type.Base<AnchoredJoint2D>();
    type.Property("suspension", &WheelJoint2D::suspension, &WheelJoint2D::SetSuspension);
    type.Property("motor", &WheelJoint2D::motor, &WheelJoint2D::SetMotor);
    type.Property("useMotor", &WheelJoint2D::useMotor, &WheelJoint2D::SetUseMotor);
    type.Method("SetUseMotor", &WheelJoint2D::SetUseMotor);
}

}  // namespace engine
