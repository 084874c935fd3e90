#pragma once

#include "app/Zavrin/AppConnections.h"

namespace bakery {

// The connections of the shipped app: each one the app has a peer for.
Zavrin::AppConnections ShippedConnections();

// The app's composition step, run by app/main.cpp before the host starts: installs the shipped
// connections. The app's scene types register themselves from the modules the `bakery` target
// links (app/CMakeLists.txt), so that list is the other half of what the app is made of.
void ComposeApp();

}  // namespace bakery
