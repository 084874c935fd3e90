/*
 * Raises ClickEvent by one of two rules chosen by MaxClickTime: timing from press to release, or
 * the engine's own click. The handlers test opposite conditions, so one click is not reported
 * twice.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/ClickHandler.h"

#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolCore3d {

void ClickHandler::OnPointerDown(engine::PointerEventData&) {
    if (MaxClickTime > 0.0f) _clickStartTime = static_cast<float>(engine::Time::time);
}

void ClickHandler::OnPointerUp(engine::PointerEventData&) {
    if (MaxClickTime <= 0.0f) return;
    // With a limit of 0.5, a press at 10 s released at 10.25 s raises the event; a release at 11 s
    // does not.
    if (static_cast<float>(engine::Time::time) - _clickStartTime <= MaxClickTime) ClickEvent.Invoke();
}

void ClickHandler::OnPointerClick(engine::PointerEventData&) {
    if (MaxClickTime <= 0.0f) ClickEvent.Invoke();
}

ENGINE_REFLECT(ClickHandler, "YolCore3d.ClickHandler") {
    type.Base<engine::Behaviour>();
    type.Field("MaxClickTime", &ClickHandler::MaxClickTime);
    type.Field("ClickEvent", &ClickHandler::ClickEvent);
}

}  // namespace YolCore3d
