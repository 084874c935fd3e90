#pragma once
#include "engine/physics2d/AnchoredJoint2D.h"
#include "engine/physics2d/JointMotor2D.h"
#include "engine/physics2d/JointSuspension2D.h"

namespace engine {

// A wheel on a suspension: sits on the chassis (its own body) with the wheel as connected body;
// the wheel slides along the suspension axis and spins freely, or at the motor's speed
// (a negative speed turns the wheel clockwise, driving a vehicle to the right).
class WheelJoint2D : public AnchoredJoint2D {
public:
    JointSuspension2D suspension() const { return suspension_; }
    void SetSuspension(const JointSuspension2D& value);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return motor_; }
    // Also turns the motor on, as the platform does.
    void SetMotor(const JointMotor2D& value);

    // Current state of the built joint (0 while not built): translation along the axis (units),
    // its speed (units per second), the wheel's angle (degrees) and spin (degrees per second).
    float jointTranslation() const;
    float jointLinearSpeed() const;
    float jointAngle() const;
    float jointSpeed() const;
    // Motor torque (N m) over a step of `timeStep` seconds.
    float GetMotorTorque(float timeStep) const;

protected:
    b2Joint* CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool connectedIsGround) override;

private:
    void ApplyMotor();
    void ApplySpring();
    JointSuspension2D suspension_;
    bool useMotor_ = false;
    JointMotor2D motor_;
};

}  // namespace engine
