/*
 * Scales each step by the frame time, so pace does not depend on frame rate: at speed 2, a 0.02 s
 * frame moves the object 0.04 units along its current heading.
 */
#include "app/scene3d/cutting/MovingParent.h"

#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace CuttingGame {

void MovingParent::Update() {
    transform().SetPosition(transform().position() +
                            transform().forward() * (_movementSpeed * engine::Time::deltaTime));
}

ENGINE_REFLECT(MovingParent, "CuttingGame.MovingParent") {
    type.Base<engine::Behaviour>();
    type.Field("_movementSpeed", &MovingParent::_movementSpeed);
    type.Method("SetSpeed", &MovingParent::SetSpeed);
}

}  // namespace CuttingGame
