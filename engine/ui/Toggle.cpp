/*
 * An on/off control. Clicks and the public setters go through Set, which applies the group's rule,
 * stores the value, updates the check mark and then notifies; a group turning this toggle off
 * writes isOn_ directly instead. groupField is the group scene data names and group_ the one
 * joined; SetGroup makes them equal.
 */
#include "engine/ui/Toggle.h"

#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.get(); }


void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::Start() {
    if (ToggleGroup* g = groupField.get(); g && g != group_.get()) SetGroup(g);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

// The group keeps raw pointers, so leaving it here avoids a dangling one.
void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(value);
    groupField = group_;
    if (value) {
        value->RegisterToggle(*this);
        // Callbacks of the toggles turned off do fire here.
        if (isOn_) value->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool value, bool sendCallback) {
    ToggleGroup* g = group_.get();
    // The group's last toggle on stays on when the group does not allow none.
    if (g && g->isActiveAndEnabled() && !value && isOn_ && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn_) otherOn = true;
        if (!otherOn) return;
    }
    if (value == isOn_) return;
    // Stored before the group is told, so callbacks of the toggles it turns off already see this
    // one on. This toggle's own callback comes last.
    isOn_ = value;
    ShowGraphic();
    if (isOn_ && g && g->isActiveAndEnabled()) g->NotifyToggleOn(*this, sendCallback);
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine

ENGINE_REFLECT(engine::Toggle, "engine.Toggle") {
    using T = engine::Toggle;
    type.Base<engine::Selectable>();
    // Writes to the property use the silent setter, so they fire no callback.
    type.Property("isOn", &T::isOn, &T::SetIsOnWithoutNotify);
    type.Field("group", &T::groupField);
    type.Field("graphic", &T::graphic);
    type.Field("onValueChanged", &T::onValueChanged);
    type.Method("SetIsOn", &T::SetIsOn);
    type.Method("SetIsOnWithoutNotify", &T::SetIsOnWithoutNotify);
}
