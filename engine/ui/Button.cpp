/*
 * Pointer clicks and code both end in Press, so one check of active, enabled and interactable
 * guards onClick. Buttons other than the left are dropped before that check.
 */
#include "engine/ui/Button.h"

#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace engine

ENGINE_REFLECT(engine::Button, "engine.Button") {
    using T = engine::Button;
    type.Base<engine::Selectable>();
    type.Field("onClick", &T::onClick);
    type.Method("Press", &T::Press);
}
