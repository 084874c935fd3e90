/*
 * Ties a point of a body to a world position through a Box2D mouse joint acting as a spring.
 * Setters store their value first, then pass it to the live joint where Box2D can change it in
 * place; a new anchor marks the joint as changed instead. b2joint() may be null, in which case the
 * stored values wait for CreateB2Joint to read them.
 */
#include "engine/physics2d/TargetJoint2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/Transform.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

void TargetJoint2D::SetAnchor(const Vector2& value) {
    anchor_ = value;
    MarkJointChanged();
}

void TargetJoint2D::SetTarget(const Vector2& value) {
    target_ = value;
    // With the flag left on, the next CreateB2Joint would overwrite this target with the anchor's
    // position.
    autoConfigureTarget_ = false;
    if (auto* joint = static_cast<b2MouseJoint*>(b2joint())) joint->SetTarget(b2Vec2(value.x, value.y));
}

// Read only in CreateB2Joint, so switching it leaves a live joint's target where it is.
void TargetJoint2D::SetAutoConfigureTarget(bool value) {
    autoConfigureTarget_ = value;
}

void TargetJoint2D::SetMaxForce(float value) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
    maxForce_ = std::max(0.0f, value);
    if (auto* joint = static_cast<b2MouseJoint*>(b2joint())) joint->SetMaxForce(maxForce_);
}

void TargetJoint2D::SetDampingRatio(float value) {
    dampingRatio_ = std::max(0.0f, value);
    ApplySpring();
}

void TargetJoint2D::SetFrequency(float value) {
    frequency_ = std::max(0.0f, value);
    ApplySpring();
}

// Box2D wants stiffness and damping rather than hertz, and both scale with mass: for an effective
// mass of 1 kg, 5 Hz at ratio 1 gives about 987 N/m and 63 N s/m.
void TargetJoint2D::ApplySpring() {
    auto* joint = static_cast<b2MouseJoint*>(b2joint());
    if (!joint) return;
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

// The connected body plays no part: the anchor is pulled towards a point in the world.
b2Joint* TargetJoint2D::CreateB2Joint(b2World& world, b2Body& own, b2Body&, bool) {
    b2Body& ground = PhysicsWorld2D::Get().ground();
    Vector2 anchorWorld = Vector2(transform().TransformPoint(Vector3(anchor_)));
    if (autoConfigureTarget_) target_ = anchorWorld;
    b2MouseJointDef def;
    def.bodyA = &ground;
    def.bodyB = &own;
    // The mouse joint fixes its grab point on the body from def.target, so this must be the
    // anchor. The real target is set after creation; passing it here would grab the body at the
    // wrong point.
    def.target = b2Vec2(anchorWorld.x, anchorWorld.y);
    def.maxForce = maxForce_;
    def.collideConnected = true;
    b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, &ground, &own);
    auto* joint = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    joint->SetTarget(b2Vec2(target_.x, target_.y));
    own.SetAwake(true);
    return joint;
}

ENGINE_REFLECT(TargetJoint2D, "engine.TargetJoint2D") {
    type.Base<Joint2D>();
    type.Property("anchor", &TargetJoint2D::anchor, &TargetJoint2D::SetAnchor);
    // Writing this property clears autoConfigureTarget, so code that restores both must write the
    // flag last.
    type.Property("target", &TargetJoint2D::target, &TargetJoint2D::SetTarget);
    type.Property("autoConfigureTarget", &TargetJoint2D::autoConfigureTarget,
                  &TargetJoint2D::SetAutoConfigureTarget);
    type.Property("maxForce", &TargetJoint2D::maxForce, &TargetJoint2D::SetMaxForce);
    type.Property("dampingRatio", &TargetJoint2D::dampingRatio, &TargetJoint2D::SetDampingRatio);
    type.Property("frequency", &TargetJoint2D::frequency, &TargetJoint2D::SetFrequency);
}

}  // namespace engine
