/*
 * Turns pointer events and a selected flag into the distance and size of the SoftShadow on the
 * same object. Each handler changes one flag and calls Apply, which asks state() for the winning
 * state and copies that state's values across. Awake has to run before the first Apply: it
 * captures the shadow's resting values, and an earlier Apply would already have overwritten them.
 */
#include "libs/softshadow/InteractiveShadow.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/softshadow/SoftShadow.h"

namespace libs::softshadow {

InteractiveShadow::State InteractiveShadow::state() const {
    // The order of these tests is the priority: pressed, hovered and selected together give Click,
    // and releasing with the pointer still inside gives Hover.
    if (pressed_) return State::Click;
    if (hovered_) return State::Hover;
    if (selected_) return State::Selected;
    return State::Normal;
}

void InteractiveShadow::SetSelected(bool value) {
    selected_ = value;
    Apply();
}

void InteractiveShadow::Apply() {
    SoftShadow* shadow = GetComponent<SoftShadow>();
    if (!shadow) return;
    const ShadowState* values = &normal;
    switch (state()) {
        case State::Click: values = &click; break;
        case State::Hover: values = &hover; break;
        case State::Selected: values = &selectedState; break;
        case State::Normal: break;
    }
    shadow->distance = values->distance;
    shadow->size = values->size;
    // The shadow's offsets are baked into its vertices, so new values show only once the geometry
    // is rebuilt.
    shadow->SetVerticesDirty();
}

void InteractiveShadow::Awake() {
    // Replaces any value set on normal before Awake, unless the object has no SoftShadow.
    if (SoftShadow* shadow = GetComponent<SoftShadow>()) normal = {shadow->distance, shadow->size};
}

void InteractiveShadow::OnDisable() {
    // A pointer flag would stay set if no exit or up event arrived while disabled. selected_ is
    // kept, so a selected object falls back to Selected.
    hovered_ = pressed_ = false;
    Apply();
}

void InteractiveShadow::OnPointerEnter(engine::PointerEventData&) {
    hovered_ = true;
    Apply();
}

void InteractiveShadow::OnPointerExit(engine::PointerEventData&) {
    hovered_ = false;
    Apply();
}

void InteractiveShadow::OnPointerDown(engine::PointerEventData&) {
    pressed_ = true;
    Apply();
}

void InteractiveShadow::OnPointerUp(engine::PointerEventData&) {
    pressed_ = false;
    Apply();
}

ENGINE_REFLECT(ShadowState, "libs.softshadow.ShadowState") {
    type.Field("distance", &ShadowState::distance);
    type.Field("size", &ShadowState::size);
}

ENGINE_REFLECT(InteractiveShadow, "libs.softshadow.InteractiveShadow") {
    type.Base<engine::Behaviour>();
    type.Field("normal", &InteractiveShadow::normal);
    type.Field("hover", &InteractiveShadow::hover);
    type.Field("click", &InteractiveShadow::click);
    type.Field("selected", &InteractiveShadow::selectedState);
    type.Property("isSelected", &InteractiveShadow::selected, &InteractiveShadow::SetSelected);
}

}  // namespace libs::softshadow
