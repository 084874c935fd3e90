#pragma once
#include <functional>
#include <optional>

#include "sdk/consent/FormError.h"

namespace sdk::consent {

// The consent dialog: a centred panel with "accept" and "decline" buttons. Callable from any
// thread: the dialog shows on the main thread, and each callback comes once, on a worker.
class ConsentForm {
public:
    // When the last update said consent is required: loads the form ("consent.form" answers),
    // shows it, and calls `onDismissed` once the user has answered. When no form is needed it
    // calls `onDismissed` without an error all the same. The script's "consent.answer"
    // ("accept" or "decline", after "consent.answerDelay" seconds on screen) answers for a user;
    // "wait", the default, leaves the dialog to taps. A form that never loads ("never") keeps
    // later forms from showing for the rest of the run. Kept until it has run.
    static void LoadAndShowConsentFormIfRequired(
        std::function<void(std::optional<FormError> error)> onDismissed);

    // Reopens the choices from the app's settings; an error when privacy options are not
    // required or a form is already showing.
    static void ShowPrivacyOptionsForm(std::function<void(std::optional<FormError> error)> onDismissed);

    // The dialog's overlay panel while it shows, else 0. Main thread.
    static int panelId();
};

}  // namespace sdk::consent
