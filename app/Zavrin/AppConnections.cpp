/*
 * Keeps the installed connections in a function-local static, so Installed returns a valid record
 * with empty connections even when nothing has been installed yet.
 */
#include "app/Zavrin/AppConnections.h"

#include <utility>

#include "engine/base/Statics.h"

namespace Zavrin {
namespace {
AppConnections& Current() {
    static AppConnections connections;
    return connections;
}
}  // namespace

ENGINE_STATICS_RESET(AppConnections) {
    Current() = AppConnections();
}

void AppConnections::Install(AppConnections connections) {
    Current() = std::move(connections);
}

const AppConnections& AppConnections::Installed() {
    return Current();
}

}  // namespace Zavrin
