/*
 * Works out one visual state from the interactable flag, the canvas groups and two pointer flags,
 * and tints a graphic to match. The handlers change a flag and then call DoStateTransition, which
 * records the state shown and either sets the colour at once or prepares a fade. Update advances
 * that fade and also compares the recorded state with the current one, which catches changes that
 * raised no event here.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Forgets the press, so switching interaction back on does not bring back Pressed. The
    // pointer-inside flag stays and may show Highlighted again at once.
    if (!value) pointerDown_ = false;
    DoStateTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests sets the priority: Disabled beats Pressed, which beats Highlighted. A
// pressed control stays Pressed when the pointer slides off it, until the button is released.
// Selected is not produced here.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
        default: break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    DoStateTransition(true);
}

void Selectable::OnDisable() {
    // Cleared so that the control does not come back highlighted or pressed when enabled again.
    pointerInside_ = pointerDown_ = false;
    DoStateTransition(true);
}

void Selectable::DoStateTransition(bool instant) {
    // Recorded before the early returns below; otherwise a control without a tint or graphic would
    // start a transition in every Update.
    shownState_ = currentSelectionState();
    shownInteraction_ = IsInteractable();
    if (transition != Transition::ColorTint) return;
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    fadeTo_ = currentTint();
    // Setting fadeSeconds_ to zero also cancels a fade in progress, which would otherwise
    // overwrite this colour.
    if (instant || colors.fadeDuration <= 0.0f || !isActiveAndEnabled()) {
        fadeSeconds_ = 0.0f;
        graphic->SetColor(fadeTo_);
        return;
    }
    // Starts from the colour on show and not from the old state's colour, so a fade interrupted
    // halfway turns without a jump.
    fadeFrom_ = graphic->color();
    fadeElapsed_ = 0.0f;
    fadeSeconds_ = colors.fadeDuration;
}

void Selectable::Update() {
    // A canvas group may change interaction from outside.
    if (IsInteractable() != shownInteraction_ || currentSelectionState() != shownState_) DoStateTransition(false);
    if (fadeSeconds_ <= 0.0f) return;
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    fadeElapsed_ += Time::unscaledDeltaTime;
    // The check above rules out division by zero. The clamp makes a long frame end exactly on
    // fadeTo_: 0.15 elapsed of 0.1 gives 1, not 1.5.
    const float t = std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f);
    graphic->SetColor(Color::Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1.0f) fadeSeconds_ = 0.0f;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pointerDown_ = true;
    DoStateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Unlike the press, the release is accepted while not interactable, so a press cannot outlast
    // the button.
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    DoStateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Tracked even while not interactable, so the highlight is right as soon as interaction
    // returns.
    pointerInside_ = true;
    DoStateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    DoStateTransition(false);
}

}  // namespace engine

ENGINE_REFLECT(engine::ColorBlock, "engine.ColorBlock") {
    using T = engine::ColorBlock;
    type.Field("normalColor", &T::normalColor);
    type.Field("highlightedColor", &T::highlightedColor);
    type.Field("pressedColor", &T::pressedColor);
    type.Field("selectedColor", &T::selectedColor);
    type.Field("disabledColor", &T::disabledColor);
    type.Field("colorMultiplier", &T::colorMultiplier);
    type.Field("fadeDuration", &T::fadeDuration);
}

ENGINE_REFLECT_ENUM(engine::Selectable::Transition, "engine.Selectable.Transition", {{"None", 0}, {"ColorTint", 1}});

ENGINE_REFLECT(engine::Selectable, "engine.Selectable") {
    using T = engine::Selectable;
    type.Base<engine::Behaviour>();
    // Goes through the setter, so a write also drops a press and updates the tint.
    type.Property("interactable", &T::interactable, &T::SetInteractable);
    type.Field("transition", &T::transition);
    type.Field("colors", &T::colors);
    type.Field("targetGraphic", &T::targetGraphic);
}
