#pragma once
#include <optional>
#include <string>

#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "engine/routine/Routine.h"
#include "sdk/consent/FormError.h"

namespace Zavrin::Initializer::Modules {

// Asks the consent service for the user's consent and shows its form when one is required.
// Outside the region rule it waits up to TimeoutInSeconds for the consent-information update,
// then without limit for the form's dismissal; a dismissal with an error reports failure. The
// SDK's callbacks are brought to the main thread before they touch anything. Main thread only.
class ConsentFormInitializer : public ModuleInitializerSingleton<ConsentFormInitializer> {
public:
    static constexpr const char* IS_CONSENT_SHOWN_KEY = "IS_CONSENT_SHOWN_KEY";

    // The consent service's answer, taken when the form has been dismissed.
    bool CanRequestAds = false;
    // 1 once the consent information has been updated.
    int _isConsentShown = 0;
    // Real seconds since start when Initialize was called.
    float _startTime = 0.0f;

    int IsConsentShown() const { return _isConsentShown; }
    // Also stores the value under the preference "IS_CONSENT_SHOWN_KEY".
    void SetIsConsentShown(int value);

    void Initialize(Callback onSuccess, Callback onFailure) override;
    // Only invokes `onSkip`; nothing calls it.
    void SkipInitialization(Callback onSkip);

private:
    void OnConsentInfoUpdated(const std::optional<sdk::consent::FormError>& error);
    void OnConsentFormDismissed(const std::optional<sdk::consent::FormError>& error);
    engine::Routine WaitForConsent(Callback onSuccess, Callback onFailure);

    // The form of this call was dismissed with this error.
    std::optional<std::string> _formError;
};

}  // namespace Zavrin::Initializer::Modules
