/*
 * Enforces a one-on-at-a-time rule over a list of toggles it does not own. Toggle::Set and
 * SetGroup call NotifyToggleOn, which switches the others off by writing their state directly.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Loops over a copy, because a callback may make a toggle join or leave, which would
    // invalidate iterators into toggles_.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t == &toggle || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool saved = allowSwitchOff;
    // Toggle::Set refuses to turn off the last toggle on unless this is true, so it is raised for
    // the loop and then restored.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, sendCallback);
    allowSwitchOff = saved;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), &toggle), toggles_.end());
}

}  // namespace engine

ENGINE_REFLECT(engine::ToggleGroup, "engine.ToggleGroup") {
    type.Base<engine::Behaviour>();
    type.Field("allowSwitchOff", &engine::ToggleGroup::allowSwitchOff);
    type.Method("SetAllTogglesOff", &engine::ToggleGroup::SetAllTogglesOff);
}
