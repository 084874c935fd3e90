/*
 * Turns its object a little on each update and moves it off the touch router's layer at the start.
 * Start also forces moving on, whatever value was set before, so a spin can only be stopped after
 * that.
 */
#include "app/scene3d/cake_decorator/CakeColoring.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/reflect/TypeRegistry.h"

namespace cakeMaker {

void CakeColoring::Start() {
    moving = true;
    // Out of the router's reach: presses on the cake go on to the scrolling listener.
    gameObject().layer = engine::LayerMask::NameToLayer("Default");
    if (switchOff) gameObject().SetActive(false);
}

void CakeColoring::IUpdate() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 100 degrees per
    // second, a 0.02 s frame turns the object 2 degrees.
    if (moving) transform().Rotate({0, speedOfRotation * engine::Time::deltaTime, 0}, engine::Space::Self);
}

IObject* CakeColoring::OnPointerDown(engine::PointerEventData&) {
    return draggingPointerId == EMPTY ? this : nullptr;
}

IObject* CakeColoring::OnPointerUp(engine::PointerEventData& eventData) {
    return draggingPointerId == eventData.pointerId ? this : nullptr;
}

ENGINE_REFLECT(CakeColoring, "cakeMaker.CakeColoring") {
    type.Base<IObject>();
    type.Field("speedOfRotation", &CakeColoring::speedOfRotation);
    type.Field("moving", &CakeColoring::moving);
    type.Field("switchOff", &CakeColoring::switchOff);
    type.Method("ChangeRotationSpeed", &CakeColoring::ChangeRotationSpeed);
}

}  // namespace cakeMaker
