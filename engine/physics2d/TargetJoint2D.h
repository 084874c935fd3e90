#pragma once
#include "engine/physics2d/Joint2D.h"

namespace engine {

// Pulls a point of its body towards a world target with a spring (a mouse-drag joint): the
// grab tool of the drag-and-bounce toys. The connected body is ignored.
class TargetJoint2D : public Joint2D {
public:
    // Point on the body, in the own object's local space.
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(const Vector2& value);
    // World point the anchor is pulled towards. Setting it turns autoConfigureTarget off.
    Vector2 target() const { return target_; }
    void SetTarget(const Vector2& value);
    // When on, the target is the anchor's world position at the time the joint is made.
    bool autoConfigureTarget() const { return autoConfigureTarget_; }
    void SetAutoConfigureTarget(bool value);
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float value);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float value);
    float frequency() const { return frequency_; }  // Hz
    void SetFrequency(float value);

protected:
    b2Joint* CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool connectedIsGround) override;

private:
    void ApplySpring();
    Vector2 anchor_;
    Vector2 target_;
    bool autoConfigureTarget_ = true;
    float maxForce_ = 1000.0f;
    float dampingRatio_ = 1.0f;
    float frequency_ = 5.0f;
};

}  // namespace engine
