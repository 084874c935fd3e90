/*
 * Shows a consent dialog as an overlay panel and turns its answer into a callback. A request first
 * claims a flag, then reads the script and queues either a failure or the dialog itself. The
 * answer closes the panel, records the choice in ConsentInformation and then queues the callback,
 * in that order, so the callback already sees the new consent status. Replies, failures and the
 * dialog share one delivery queue.
 */
#include "sdk/consent/ConsentForm.h"

#include <atomic>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkScript.h"
#include "sdk/consent/ConsentInformation.h"

namespace sdk::consent {
namespace {

using Callback = std::function<void(std::optional<FormError> error)>;

struct State {
    // Claimed from the request until the answer or a load failure, so it also covers the loading
    // time, when no panel exists yet.
    std::atomic<bool> showing{false};
    int panel = 0;  // main thread
    common::DeliveryQueue queue;
};

State& S() {
    static State state;
    return state;
}

// One dialog on screen; answered once, by a tap or by the script.
struct Dialog {
    Callback onDismissed;
    bool answered = false;
    std::string autoAnswer;
    float answerDelay = 0.0f;
};

// Used for outcomes known at once, so that they too reach the caller through the queue. An empty
// callback is accepted and skipped.
void Reply(Callback callback, std::optional<FormError> error) {
    S().queue.Deliver(0.0f, common::DeliveryThread::Worker, [callback = std::move(callback), error] {
        if (callback) callback(error);
    });
}

void Answer(const std::shared_ptr<Dialog>& dialog, bool accepted) {
    // A tap and the scripted answer can both get here for the same dialog; only the first may
    // close the panel, record a choice and use up the callback.
    if (dialog->answered) return;
    dialog->answered = true;
    common::AdOverlay::Close(S().panel);
    S().panel = 0;
    // Released before the callback is queued, so the callback can open another form.
    S().showing = false;
    ConsentInformation::RecordAnswer(accepted);
    Reply(std::move(dialog->onDismissed), std::nullopt);
}

// On the main thread.
void ShowDialog(const std::shared_ptr<Dialog>& dialog, const std::string& title) {
    std::string body = engine::Application::productName +
                       " and its partners would like to use data from this device to show ads. "
                       "You can change your choice later in the settings.";
    auto panel = common::AdOverlay::DialogPanel("consent", title, body,
                                                {{"decline", "Do not consent"}, {"accept", "Consent"}});
    common::OverlayHandlers handlers;
    handlers.onButton = [dialog](const std::string& button) {
        if (button == "accept" || button == "decline") Answer(dialog, button == "accept");
    };
    // The buttons stay active, so a tap can still come before the scripted answer. With a delay of
    // 1.5 a frame at 1.4 seconds does nothing and the first one at 1.5 or later answers; with 0
    // the first frame does. For any other text no frame handler is set.
    if (dialog->autoAnswer == "accept" || dialog->autoAnswer == "decline") {
        handlers.onFrame = [dialog](float shownSeconds) {
            if (shownSeconds >= dialog->answerDelay) Answer(dialog, dialog->autoAnswer == "accept");
        };
    }
    S().panel = common::AdOverlay::Show(std::move(panel), std::move(handlers));
    engine::Log::Info("Consent: showing the form \"" + title + "\".");
}

void LoadAndShow(Callback onDismissed, const std::string& title) {
    using common::SdkScript;
    // The exchange tests and claims the flag in one step, so of two threads asking together only
    // one goes on. It comes before the script is read, so a refused request does not use up an
    // entry of a result list.
    if (S().showing.exchange(true)) {
        Reply(std::move(onDismissed),
              FormError{FormError::INVALID_OPERATION, "A consent form is already showing."});
        return;
    }
    common::ScriptedCall call = SdkScript::Call("consent.form", "The consent form could not be loaded.");
    auto dialog = std::make_shared<Dialog>();
    dialog->onDismissed = std::move(onDismissed);
    dialog->autoAnswer = SdkScript::String("consent.answer", "wait");
    dialog->answerDelay = float(SdkScript::Number("consent.answerDelay", 0.0));
    if (dialog->autoAnswer != "wait" && dialog->autoAnswer != "accept" && dialog->autoAnswer != "decline") {
        engine::Log::Error(
            "Consent: \"consent.answer\" should be \"accept\", \"decline\" or \"wait\"; waiting for a tap.");
    }
    // Leaves the flag claimed and queues nothing, so this request's callback does not run.
    if (call.neverAnswers()) return;
    if (!call.succeeds()) {
        // Released before the failure is delivered, so a retry made from the callback can claim
        // the flag.
        S().showing = false;
        S().queue.Deliver(call.delay, common::DeliveryThread::Worker, [dialog, error = call.error] {
            if (dialog->onDismissed) dialog->onDismissed(FormError{FormError::INTERNAL_ERROR, error});
        });
        return;
    }
    S().queue.Deliver(call.delay, common::DeliveryThread::Main,
                      [dialog, title] { ShowDialog(dialog, title); });
}

}  // namespace

ENGINE_STATICS_RESET(ConsentForm) {
    S().showing = false;
    S().panel = 0;
    // Items of the ended run stay with the old queue and cannot hold up callbacks of the new one.
    S().queue = common::DeliveryQueue();
}

// Only Required leads to a form. Unknown takes the early path too, so a call made before an update
// has been applied shows nothing and still reports no error.
void ConsentForm::LoadAndShowConsentFormIfRequired(Callback onDismissed) {
    if (ConsentInformation::GetConsentStatus() != ConsentStatus::Required) {
        engine::Log::Info("Consent: no consent form is required.");
        Reply(std::move(onDismissed), std::nullopt);
        return;
    }
    LoadAndShow(std::move(onDismissed), "Your privacy choices");
}

// Looks at the privacy requirement and not at the consent status, so someone who has already
// answered can choose again. An Unknown requirement is refused like NotRequired.
void ConsentForm::ShowPrivacyOptionsForm(Callback onDismissed) {
    if (ConsentInformation::GetPrivacyOptionsRequirementStatus() !=
        PrivacyOptionsRequirementStatus::Required) {
        Reply(std::move(onDismissed),
              FormError{FormError::INVALID_OPERATION, "Privacy options are not required."});
        return;
    }
    LoadAndShow(std::move(onDismissed), "Privacy options");
}

int ConsentForm::panelId() {
    return S().panel;
}

}  // namespace sdk::consent
