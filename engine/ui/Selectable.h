#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerEnterHandler.h"
#include "engine/input/IPointerExitHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/ui/ColorBlock.h"

namespace engine {

class Graphic;

// A UI control the pointer can highlight and press (buttons, toggles, sliders). With the colour
// tint transition it colours its target graphic by state; the tint replaces the graphic's colour
// (fading over colors.fadeDuration, unscaled time). Not interactable while `interactable` is off
// or a canvas group above it says so.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Tinted by state; not owned. Defaults to a graphic on this object at Awake.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    Color currentTint() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    // Applies the tint for the current state (instantly when `instant`).
    void DoStateTransition(bool instant);
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    SelectionState shownState_ = SelectionState::Normal;
    bool shownInteraction_ = true;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeElapsed_ = 0.0f;
    float fadeSeconds_ = 0.0f;
};

}  // namespace engine
