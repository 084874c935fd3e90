/*
 * Creates a Box2D distance joint between two anchors and passes later setting changes on to it.
 * CreateB2Joint measures the distance first when it is configured automatically, then builds the
 * joint from the stored fields. ApplyLengths updates a joint that already exists, and without one
 * the fields simply wait for the next creation.
 */
#include "engine/physics2d/DistanceJoint2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void DistanceJoint2D::SetDistance(float value) {
    distance_ = std::max(0.005f, value);
    autoConfigureDistance_ = false;
    ApplyLengths();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
    autoConfigureDistance_ = value;
    // The distance is measured only in CreateB2Joint, so turning this on asks for the joint to be
    // made again. Turning it off keeps the last distance.
    if (value) MarkJointChanged();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
    maxDistanceOnly_ = value;
    ApplyLengths();
}

void DistanceJoint2D::ApplyLengths() {
    auto* joint = static_cast<b2DistanceJoint*>(b2joint());
    if (!joint) return;
    joint->SetLength(distance_);
    joint->SetMaxLength(distance_);
    joint->SetMinLength(maxDistanceOnly_ ? 0.0f : distance_);
    // A sleeping body is not simulated, so the new length would have no effect until something
    // else woke it.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

b2Joint* DistanceJoint2D::CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool) {
    Vector2 ownAnchor, connectedAnchor;
    ResolveAnchors(ownAnchor, connectedAnchor);
    // Overwrites distance_, so distance() reports the measured value: anchors at (0, 0) and (3, 4)
    // give 5. Coinciding anchors give the 0.005 minimum.
    if (autoConfigureDistance_) distance_ = std::max(0.005f, (ownAnchor - connectedAnchor).magnitude());
    b2DistanceJointDef def;
    def.bodyA = &connected;
    def.bodyB = &own;
    def.collideConnected = enableCollision();
    def.localAnchorA = connected.GetLocalPoint(b2Vec2(connectedAnchor.x, connectedAnchor.y));
    def.localAnchorB = own.GetLocalPoint(b2Vec2(ownAnchor.x, ownAnchor.y));
    def.length = distance_;
    def.maxLength = distance_;
    def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
    // Zero stiffness means no spring, so only the length limits hold the bodies.
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    return world.CreateJoint(&def);
}

DistanceJoint2D::DistanceJoint2D() {
    // Tying the connected anchor to the own one would make every distance 0.
    SetAutoConfigureConnectedAnchor(false);
}

// SetDistance turns autoConfigureDistance off, so code that writes both must write the distance
// first for a true flag to survive.
ENGINE_REFLECT(DistanceJoint2D, "engine.DistanceJoint2D") {
    type.Base<AnchoredJoint2D>();
    type.Property("distance", &DistanceJoint2D::distance, &DistanceJoint2D::SetDistance);
    type.Property("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance,
                  &DistanceJoint2D::SetAutoConfigureDistance);
    type.Property("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly, &DistanceJoint2D::SetMaxDistanceOnly);
}

}  // namespace engine
