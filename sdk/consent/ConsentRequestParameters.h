#pragma once

namespace sdk::consent {

// What the app tells the consent service with each update.
struct ConsentRequestParameters {
    // The user is under the age of consent: no form is needed and ads stay limited.
    bool tagForUnderAgeOfConsent = false;
};

}  // namespace sdk::consent
