/*
 * Lets the user reopen the privacy-options form from a button. Start decides whether the button is
 * shown and connects its click to ShowPrivacyOptionsForm. The form's answer is posted to the main
 * thread, where the button is refreshed and the ad module is started if it is not yet initialised.
 */
#include "app/Zavrin/Modules/Consent/UMPPrivacyButton.h"

#include <optional>

#include "app/Zavrin/Initializer/Modules/AdMobInitializer.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/ui/Button.h"
#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentInformation.h"

namespace Zavrin::Modules::Consent {

namespace {
bool PrivacyOptionsRequired() {
    return sdk::consent::ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
           sdk::consent::PrivacyOptionsRequirementStatus::Required;
}
}  // namespace

void UMPPrivacyButton::Awake() {
    privacyButton = gameObject().GetComponent<engine::Button>();
}

void UMPPrivacyButton::Start() {
    if (privacyButton) privacyButton->onClick.AddListener(*this, [this] { ShowPrivacyOptionsForm(); });
    // Both conditions are tested once, here; a later change of status alone does not show or hide
    // the button.
    gameObject().SetActive(PrivacyOptionsRequired() && engine::PlayerPrefs::HasKey(IS_CONSENT_SHOWN_KEY));
}

void UMPPrivacyButton::ShowPrivacyOptionsForm() {
    engine::Log::Info("Showing privacy options form using button.");
    Firebase::Analytics::AnalyticsHandler::LogEvent("settings_ump");
    // The form can outlast this component, so the callbacks hold a ref and test it before use.
    engine::Ref<UMPPrivacyButton> self(this);
    sdk::consent::ConsentForm::ShowPrivacyOptionsForm([self](std::optional<sdk::consent::FormError> error) {
        // The button and the ad module are touched only inside this posted call, whichever thread
        // the form answers on.
        engine::MainThreadDispatcher::Post([self, error] {
            // An error is only logged; the steps below run either way.
            if (error) engine::Log::Error("Error showing privacy options form with error: " + error->message);
            if (self && self->privacyButton) self->privacyButton->SetInteractable(PrivacyOptionsRequired());
            using ::Zavrin::Initializer::Modules::AdMobInitializer;
            // Does not depend on the button still existing. The IsInitialized test keeps a second
            // visit to the form from initialising the module again.
            if (auto* adMob = AdMobInitializer::Instance(); adMob && !adMob->IsInitialized)
                adMob->Initialize({}, {});
        });
    });
}

ENGINE_REFLECT(UMPPrivacyButton, "Zavrin.Modules.Consent.UMPPrivacyButton") {
    using T = UMPPrivacyButton;
    type.Base<engine::Behaviour>();
    type.Field("privacyButton", &T::privacyButton);
    type.Method("ShowPrivacyOptionsForm", &T::ShowPrivacyOptionsForm);
}

}  // namespace Zavrin::Modules::Consent
