// Registry entries of the 2D physics value records, so scene data can set joint motors,
// suspensions and limits.
#include "engine/physics2d/JointAngleLimits2D.h"
#include "engine/physics2d/JointMotor2D.h"
#include "engine/physics2d/JointSuspension2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(JointMotor2D, "engine.JointMotor2D") {
    type.Field("motorSpeed", &JointMotor2D::motorSpeed);
    type.Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

ENGINE_REFLECT(JointSuspension2D, "engine.JointSuspension2D") {
    type.Field("dampingRatio", &JointSuspension2D::dampingRatio);
    type.Field("frequency", &JointSuspension2D::frequency);
    type.Field("angle", &JointSuspension2D::angle);
}

ENGINE_REFLECT(JointAngleLimits2D, "engine.JointAngleLimits2D") {
    type.Field("min", &JointAngleLimits2D::min);
    type.Field("max", &JointAngleLimits2D::max);
}

}  // namespace engine
