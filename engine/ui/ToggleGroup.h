#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff). Toggles join it
// through Toggle::SetGroup; it holds no ownership of them.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    // Turns every other toggle of the group off (with or without their notifications).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns them all off even without allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    std::vector<Toggle*> toggles_;  // toggles unregister themselves when they die
};

}  // namespace engine
