#pragma once
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control. onValueChanged fires only when the value actually changes; a click flips
// it (a toggle that is the group's only one on stays on unless the group allows switching off).
// `graphic` (the check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    // Not owned.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const;
    // Joins `value` (null leaves the current group). A toggle joining while on turns the others off.
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The group scene data names; joined at Start.
    Ref<ToggleGroup> groupField;

private:
    void Set(bool value, bool sendCallback);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    friend class ToggleGroup;
};

}  // namespace engine
