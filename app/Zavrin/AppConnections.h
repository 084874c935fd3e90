#pragma once
#include <functional>
#include <string>

namespace Zavrin {

// Every connection from a shell module to an SDK or to a module built apart from it, in one
// record. The app's composition step (app/AppComposition.cpp) installs the shipped set before the
// host starts; a test installs its stand-ins through the same Install. An empty connection means
// its peer is not in the app, and the module acts on that: analytics events queue, the ads front
// stays unready, the hub reads offline and the country "global", the support button only logs.
// Main thread only.
struct AppConnections {
    // Analytics: the app-services start-up module exists and is initialised.
    std::function<bool()> appServicesModuleReady;
    // The ads readiness rule: each start-up module exists and is initialised.
    std::function<bool()> consentFormInitialized;
    std::function<bool()> adMobInitialized;
    std::function<bool()> ironSourceInitialized;
    // The hub: the connectivity module's last result, and a remote-configuration text by key.
    std::function<bool()> hasInternet;
    std::function<std::string(const std::string& key)> remoteConfigString;
    // The settings panel's support button: opens the support mail with an extra text.
    std::function<void(const std::string& extraText)> sendEmail;

    // Replaces the installed record whole; kept for the run (a statics reset empties it).
    static void Install(AppConnections connections);
    static const AppConnections& Installed();
};

}  // namespace Zavrin
