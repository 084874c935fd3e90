/*
 * Obtains the user's ad consent in two stages, each ended by a field that the routine polls.
 * Initialize requests the consent information and starts WaitForConsent; the update's answer asks
 * for the form and sets _isConsentShown, which ends the timed stage. The form's dismissal then
 * sets either IsInitialized or _formError, which ends the untimed one. The callbacks only change
 * fields, and the routine alone reports the result to the runner once the region check is passed.
 */
#include "app/Zavrin/Initializer/Modules/ConsentFormInitializer.h"

#include <utility>

#include "app/Zavrin/Modules/Consent/UMPPrivacyButton.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentInformation.h"

namespace Zavrin::Initializer::Modules {

using sdk::consent::ConsentInformation;
using sdk::consent::FormError;

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
bool PrivacyOptionsRequired() {
    return ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
           sdk::consent::PrivacyOptionsRequirementStatus::Required;
}
}  // namespace

// The waits look at the field, not at the stored preference, so a value saved in an earlier
// session does not shorten them.
void ConsentFormInitializer::SetIsConsentShown(int value) {
    _isConsentShown = value;
    engine::PlayerPrefs::SetInt(IS_CONSENT_SHOWN_KEY, value);
}

void ConsentFormInitializer::SkipInitialization(Callback onSkip) {
    if (onSkip) onSkip();
}

void ConsentFormInitializer::Initialize(Callback onSuccess, Callback onFailure) {
    _startTime = Now();
    // IsInitialized is not set on this path. AdMobInitializer makes the same region check before
    // it looks at that flag, so it does not fail over consent here.
    if (PluginManager::CountryIsRussia()) {
        if (onSuccess) onSuccess();
        engine::Log::Info("Consent form is not shown in this region.");
        return;
    }
    // An error left from an earlier run would end the second wait at once and fail the retry with
    // the old message.
    _formError.reset();
    // The service answers on a worker: only the answer crosses over, and the module is found
    // again on the main thread.
    ConsentInformation::Update(sdk::consent::ConsentRequestParameters{false},
                               [](std::optional<FormError> error) {
                                   engine::MainThreadDispatcher::Post([error] {
                                       if (auto* module = Instance()) module->OnConsentInfoUpdated(error);
                                   });
                               });
    StartRoutine(WaitForConsent(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine ConsentFormInitializer::WaitForConsent(Callback onSuccess, Callback onFailure) {
    // With a start time of 2 and a timeout of 10, the update has until 12 to arrive.
    co_await engine::WaitUntil(
        [this] { return _isConsentShown == 1 || Now() - _startTime > TimeoutInSeconds; });
    if (_isConsentShown != 1) {
        const bool timedOut = Now() - _startTime > TimeoutInSeconds;
        OnFailure(std::string("Consent Info failed to initialize. Reason: ") +
                      (timedOut ? "Timeout" : "Internal Error"),
                  std::move(onFailure));
        co_return;
    }
    // No time limit: the user may read the form as long as they like.
    co_await engine::WaitUntil([this] { return IsInitialized || _formError.has_value(); });
    if (!IsInitialized) {
        // The wait ended with IsInitialized false, so _formError must hold a value and can be
        // dereferenced.
        OnFailure("Consent Info failed to initialize. Reason: " + *_formError, std::move(onFailure));
        co_return;
    }
    OnSuccess(std::move(onSuccess));
    engine::Log::Info("Consent Info initialized successfully.");
}

// An error is only logged here. On a first run _isConsentShown then stays 0, and the routine
// reports the failure when its time runs out.
void ConsentFormInitializer::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    engine::Log::Info("OnConsentInfoUpdated");
    if (error) {
        engine::Log::Error(error->message);
        return;
    }
    sdk::consent::ConsentForm::LoadAndShowConsentFormIfRequired([](std::optional<FormError> formError) {
        engine::MainThreadDispatcher::Post([formError] {
            if (auto* module = Instance()) module->OnConsentFormDismissed(formError);
        });
    });
    // The 2 in these messages marks the information update and the 1 marks the dismissal; the
    // numbers name the place, not the order.
    engine::Log::Info(
        engine::Format("OnConsentInfoUpdated 2 : {0}", TrueFalse(ConsentInformation::CanRequestAds())));
    engine::Log::Info(engine::Format(
        "Status 2 : {0}", sdk::consent::ConsentStatusName(ConsentInformation::GetConsentStatus())));
    // From here the deadline no longer applies, and the routine waits for the form instead.
    SetIsConsentShown(1);
}

void ConsentFormInitializer::OnConsentFormDismissed(const std::optional<FormError>& error) {
    engine::Log::Info("Load and Show ConsentForm");
    if (error) {
        engine::Log::Error(error->message);
        // Storing the message wakes the routine, which adds it to the failure reason.
        _formError = error->message;
        return;
    }
    engine::Log::Info(
        engine::Format("OnConsentInfoUpdated 1 : {0}", TrueFalse(ConsentInformation::CanRequestAds())));
    engine::Log::Info(engine::Format(
        "Status 1 : {0}", sdk::consent::ConsentStatusName(ConsentInformation::GetConsentStatus())));
    // The answer is stored before IsInitialized, because AdMobInitializer relies on it as soon as
    // that flag is set. IsInitialized means the form stage ended without an error, not that ads
    // are allowed.
    CanRequestAds = ConsentInformation::CanRequestAds();
    IsInitialized = true;
    using ::Zavrin::Modules::Consent::UMPPrivacyButton;
    // The privacy button can be pressed only while the service requires privacy options to be
    // offered. A scene without the button is accepted.
    if (auto* button = engine::Object::FindObjectOfType<UMPPrivacyButton>(); button && button->privacyButton)
        button->privacyButton->SetInteractable(PrivacyOptionsRequired());
}

ENGINE_REFLECT(ConsentFormInitializer, "Zavrin.Initializer.Modules.ConsentFormInitializer") {
    using T = ConsentFormInitializer;
    type.Base<ModuleInitializer>();
    type.Field("CanRequestAds", &T::CanRequestAds);
}

}  // namespace Zavrin::Initializer::Modules
