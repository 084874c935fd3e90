/*
 * Builds a Box2D weld between the connected body (A) and the own body (B) and keeps its spring
 * tuned. The setters clamp to 0 or more and write stiffness and damping straight into a live
 * joint, so no rebuild is needed. Before a joint exists they only store the values, which
 * CreateB2Joint later turns into the same two figures.
 */
#include "engine/physics2d/FixedJoint2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void FixedJoint2D::SetDampingRatio(float value) {
    dampingRatio_ = std::max(0.0f, value);
    ApplySpring();
}

void FixedJoint2D::SetFrequency(float value) {
    frequency_ = std::max(0.0f, value);
    ApplySpring();
}

void FixedJoint2D::ApplySpring() {
    auto* joint = static_cast<b2WeldJoint*>(b2joint());
    if (!joint) return;
    float stiffness = 0.0f, damping = 0.0f;
    // Frequency 0 leaves both figures at 0, which makes the weld rigid whatever the damping ratio
    // is.
    if (frequency_ > 0) {
        b2AngularStiffness(stiffness, damping, frequency_, dampingRatio_, joint->GetBodyA(),
                           joint->GetBodyB());
    }
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

b2Joint* FixedJoint2D::CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool) {
    Vector2 ownAnchor, connectedAnchor;
    ResolveAnchors(ownAnchor, connectedAnchor);
    b2WeldJointDef def;
    def.bodyA = &connected;
    def.bodyB = &own;
    def.collideConnected = enableCollision();
    def.localAnchorA = connected.GetLocalPoint(b2Vec2(connectedAnchor.x, connectedAnchor.y));
    def.localAnchorB = own.GetLocalPoint(b2Vec2(ownAnchor.x, ownAnchor.y));
    // Own body at 90 degrees and connected at 30 give pi/3 radians here and 60 in referenceAngle_.
    def.referenceAngle = own.GetAngle() - connected.GetAngle();
    referenceAngle_ = def.referenceAngle * Mathf::Rad2Deg;
    if (frequency_ > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, &connected, &own);
    return world.CreateJoint(&def);
}

ENGINE_REFLECT(FixedJoint2D, "engine.FixedJoint2D") {
    type.Base<AnchoredJoint2D>();
    type.Property("dampingRatio", &FixedJoint2D::dampingRatio, &FixedJoint2D::SetDampingRatio);
    type.Property("frequency", &FixedJoint2D::frequency, &FixedJoint2D::SetFrequency);
}

}  // namespace engine
