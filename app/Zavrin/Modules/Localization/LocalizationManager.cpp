/*
 * Looks a text up in the string table and hands back the caller's fallback when the lookup yields
 * nothing or an empty string.
 */
#include "app/Zavrin/Modules/Localization/LocalizationManager.h"

#include "engine/platform/LocalizationTables.h"

namespace YolPlugin::Modules::Localization {

std::string LocalizationManager::GetLocalizedText(const std::string& key, const std::string& fallbackString) {
    auto text = engine::LocalizationTables::TryGetString(MAIN_TABLE, key);
    if (!text || text->empty()) return fallbackString;
    return *text;
}

}  // namespace YolPlugin::Modules::Localization
