#include "app/AppComposition.h"

#include <string>

#include "sdk/appservices/RemoteConfig.h"

namespace bakery {

Zavrin::AppConnections ShippedConnections() {
    Zavrin::AppConnections connections;
    // The hub reads remote configuration straight from the app-services SDK's activated values.
    connections.remoteConfigString = [](const std::string& key) {
        return sdk::appservices::RemoteConfig::GetValue(key).StringValue();
    };
    // The app has no start-up modules or connectivity module: analytics events queue, the ads
    // front stays unready and the hub reads offline.
    return connections;
}

void ComposeApp() {
    Zavrin::AppConnections::Install(ShippedConnections());
}

}  // namespace bakery
