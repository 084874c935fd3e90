#pragma once
#include "engine/core/Behaviour.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerEnterHandler.h"
#include "engine/input/IPointerExitHandler.h"
#include "engine/input/IPointerUpHandler.h"

namespace libs::softshadow {

class SoftShadow;

// Shadow offset and blur for one pointer state, canvas units.
struct ShadowState {
    float distance = 5.0f;
    float size = 10.0f;
};

// Switches the SoftShadow on the same object between states as the pointer moves over and
// presses it ("libs.softshadow.InteractiveShadow"): pressed beats hover, hover beats selected,
// else normal. `normal` is the shadow's own values when this component awakes.
class InteractiveShadow : public engine::Behaviour,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    enum class State { Normal = 0, Hover = 1, Click = 2, Selected = 3 };

    ShadowState normal;
    ShadowState hover;
    ShadowState click{0.0f, 0.0f};
    ShadowState selectedState;

    bool selected() const { return selected_; }
    void SetSelected(bool value);
    State state() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Writes the current state's values into the shadow.
    void Apply();

private:
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace libs::softshadow
