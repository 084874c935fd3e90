/*
 * Hands a pointer click to the OnClick callback and lets code switch clicks on and off through the
 * collider found in Awake.
 */
#include "app/Zavrin/Modules/UIEffects/ClickHandler.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/TypeRegistry.h"

void ClickHandler::Awake() {
    _collider2D = GetComponent<engine::Collider2D>();
}

void ClickHandler::EnableClick() {
    // Without a collider, or before Awake, this does nothing.
    if (_collider2D) _collider2D->SetEnabled(true);
}

void ClickHandler::DisableClick() {
    if (_collider2D) _collider2D->SetEnabled(false);
}

void ClickHandler::OnPointerClick(engine::PointerEventData&) {
    // Calling an empty std::function would throw, hence the check.
    if (OnClick) OnClick(&gameObject());
}

ENGINE_REFLECT(ClickHandler, "ClickHandler") {
    using T = ClickHandler;
    type.Base<engine::Behaviour>();
    type.Method("EnableClick", &T::EnableClick);
    type.Method("DisableClick", &T::DisableClick);
}
