/*
 * Binds the connection hooks to the app's own modules. The readiness hooks look their module up at
 * the moment they are called, so one that is created or initialised after ComposeApp has run is
 * still seen. ComposeApp builds the whole set first and installs it in one call.
 */
#include "app/AppComposition.h"

#include <string>

#include "app/Zavrin/Initializer/Modules/AdMobInitializer.h"
#include "app/Zavrin/Initializer/Modules/ConsentFormInitializer.h"
#include "app/Zavrin/Initializer/Modules/FirebaseModuleInitializer.h"
#include "app/Zavrin/Initializer/Modules/InternetConnectivityInitializer.h"
#include "app/Zavrin/Initializer/Modules/IronSourceInitializer.h"
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/RemoteConfigValues.h"

namespace bakery {

namespace {
// The module of type T exists and is initialised.
template <class T>
bool ModuleReady() {
    // Looked up afresh on each call: the answer is false until the module exists and follows
    // IsInitialized from then on.
    const T* module = T::Instance();
    return module && module->IsInitialized;
}
}  // namespace

Zavrin::AppConnections ShippedConnections() {
    using namespace Zavrin::Initializer::Modules;
    Zavrin::AppConnections connections;
    connections.appServicesModuleReady = ModuleReady<FirebaseModuleInitializer>;
    connections.consentFormInitialized = ModuleReady<ConsentFormInitializer>;
    connections.adMobInitialized = ModuleReady<AdMobInitializer>;
    connections.ironSourceInitialized = ModuleReady<IronSourceInitializer>;
    // Wrapped in a lambda so the flag is read when asked for, not copied once at composition.
    connections.hasInternet = [] { return InternetConnectivityInitializer::HasInternet; };
    // Fetched this run, else cached by an earlier run, else the default.
    connections.remoteConfigString = [](const std::string& key) {
        return Zavrin::Modules::Firebase::RemoteConfigHandler::RemoteConfigValues::GetString(key);
    };
    return connections;
}

void ComposeApp() {
    Zavrin::AppConnections::Install(ShippedConnections());
}

}  // namespace bakery
