#pragma once
#include "engine/physics2d/AnchoredJoint2D.h"

namespace engine {

// Welds the own body to the connected body (or the world) in their relative pose at creation;
// a frequency above 0 makes the weld springy.
class FixedJoint2D : public AnchoredJoint2D {
public:
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float value);
    float frequency() const { return frequency_; }  // Hz; 0 is rigid
    void SetFrequency(float value);
    // Own angle minus connected angle at creation (degrees).
    float referenceAngle() const { return referenceAngle_; }

protected:
    b2Joint* CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool connectedIsGround) override;

private:
    void ApplySpring();
    float dampingRatio_ = 0.0f;
    float frequency_ = 0.0f;
    float referenceAngle_ = 0.0f;
};

}  // namespace engine
