#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Text;
class Toggle;
}

namespace Zavrin {

// The settings panel: music and sounds switches, the app version, support and rate buttons.
class SettingsHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> settings;
    engine::Ref<engine::Toggle> musicToggleBtn;
    engine::Ref<engine::Toggle> soundsToggleBtn;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> versionInfoTMP;
    std::string versionName;  // set when the component starts

    void Start() override;

    void ShowSettings();
    void HideSettings();
    // Shows the stored switches on the toggles without raising their change events.
    void RefreshSettings();
    bool IsBgmEnabled() const;
    bool IsSfxEnabled() const;
    // For a language change: the label becomes `s`, a blank and the version.
    void UpdateString(const std::string& s);

    void OnMusicToggled(bool status);
    void OnSoundsToggled(bool status);
    void OnSupportClicked();
    void OnRateUsClicked();
};

}  // namespace Zavrin
