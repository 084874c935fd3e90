#pragma once

namespace Zavrin::Modules::RateUs::Scripts {

// The store's in-app review flow: request a flow, then launch it. Errors are logged; the app
// learns nothing about whether a review was written.
class NativeRateUsHandler {
public:
    // Starts the review routine on the hub's object; without a hub it logs and does nothing.
    static void ShowNativeRateUs();
};

}  // namespace Zavrin::Modules::RateUs::Scripts
