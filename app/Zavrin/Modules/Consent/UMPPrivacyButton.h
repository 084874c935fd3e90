#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Zavrin::Modules::Consent {

// The settings button that reopens the consent choices. Shown only when the consent service says
// privacy options are required and a consent update has been stored in some launch. Main thread
// only.
class UMPPrivacyButton : public engine::Behaviour {
public:
    static constexpr const char* IS_CONSENT_SHOWN_KEY = "IS_CONSENT_SHOWN_KEY";

    // The button on this object, found when the component is created.
    engine::Ref<engine::Button> privacyButton;

    void Awake() override;
    void Start() override;
    // Shows the privacy-options form; once it is dismissed, starts the first ad network's module
    // if it has not initialised, so a changed choice takes effect now.
    void ShowPrivacyOptionsForm();
};

}  // namespace Zavrin::Modules::Consent
