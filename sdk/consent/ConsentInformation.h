#pragma once
#include <functional>
#include <optional>

#include "sdk/consent/ConsentRequestParameters.h"
#include "sdk/consent/ConsentStatus.h"
#include "sdk/consent/FormError.h"

namespace sdk::consent {

// The consent service's view of the user. An update asks the service whether consent is
// needed ("consent.update" answers; "consent.required" says whether a form must be shown,
// "consent.privacyOptionsRequired" whether the settings may reopen it). An answer given in the
// form is kept in <persistent>/consent.json, so a later launch needs no form. Thread-safe;
// callbacks come on a worker thread, as the real service's do.
class ConsentInformation {
public:
    // `onUpdated` gets no error once the state is known, or the error; the service keeps it
    // until then (forever for "never").
    static void Update(const ConsentRequestParameters& parameters,
                       std::function<void(std::optional<FormError> error)> onUpdated);

    // Ads may be requested: consent was obtained, or none is needed.
    static bool CanRequestAds();
    static ConsentStatus GetConsentStatus();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    // A form can be shown: consent is required.
    static bool IsConsentFormAvailable();

    // Forgets the user's answer, on disk too, as the service's own reset does.
    static void Reset();

    // For ConsentForm: records the user's answer from the form.
    static void RecordAnswer(bool accepted);
    // Back to the start of a run, keeping what is on disk (tests; registered with engine::Statics).
    static void ResetRun();
};

}  // namespace sdk::consent
