#pragma once
#include "engine/physics2d/AnchoredJoint2D.h"
#include "engine/physics2d/JointAngleLimits2D.h"
#include "engine/physics2d/JointMotor2D.h"

namespace engine {

// A pin: the own body turns about the anchor relative to the connected body (or the world),
// optionally driven by a motor and kept within angle limits.
class HingeJoint2D : public AnchoredJoint2D {
public:
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return motor_; }
    // Also turns the motor on.
    void SetMotor(const JointMotor2D& value);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(const JointAngleLimits2D& value);

    // Own body's angle relative to the connected one since creation (degrees), its rate (degrees
    // per second); 0 while not built.
    float jointAngle() const;
    float jointSpeed() const;
    float GetMotorTorque(float timeStep) const;

protected:
    b2Joint* CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool connectedIsGround) override;

private:
    void ApplyMotorAndLimits();
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
};

}  // namespace engine
