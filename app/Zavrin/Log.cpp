/*
 * Prefixes the shell's messages and looks up the hub's switch anew for each one, so a change of
 * showLog applies from the next message.
 */
#include "app/Zavrin/Log.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"

namespace {
bool Enabled() {
    PluginManager* hub = PluginManager::Instance();
    return hub && hub->showLog;
}
}  // namespace

void Log::Print(const std::string& msg) {
    if (Enabled()) engine::Log::Info("Plugin Manager: " + msg);
}

void Log::PrintError(const std::string& msg) {
    if (Enabled()) engine::Log::Info("Plugin Manager: " + msg);
}
