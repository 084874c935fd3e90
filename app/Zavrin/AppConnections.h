#pragma once
#include <functional>
#include <string>
#include <utility>

namespace Zavrin {

// Every connection from a shell module to an SDK or to a module built apart from it, in one
// record. The app's composition step (app/AppComposition.cpp) installs the shipped set before the
// host starts; a test installs its stand-ins through the same Install. An empty connection means
// its peer is not in the app, and the module acts on that: analytics events queue, the ads front
// stays unready, and the hub reads offline and the country "global".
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

    // Replaces the installed record whole; kept for the run (a statics reset empties it).
    static void Install(AppConnections connections);
    static const AppConnections& Installed();
    // Replaces one connection of the installed record and keeps the others (a test plugging in
    // one stand-in): Set(&AppConnections::hasInternet, [] { return true; }).
    template <class Field, class Value>
    static void Set(Field AppConnections::*field, Value&& value) {
        AppConnections connections = Installed();
        connections.*field = std::forward<Value>(value);
        Install(std::move(connections));
    }
};

}  // namespace Zavrin
