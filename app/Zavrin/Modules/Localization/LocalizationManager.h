#pragma once
#include <string>

namespace YolPlugin::Modules::Localization {

// The shell's one text lookup: the entry `key` of the string table "MainTable" in the current
// locale (with the tables' own fall-back locale), taken at once without waiting.
class LocalizationManager {
public:
    static constexpr const char* MAIN_TABLE = "MainTable";

    // The localized text, or `fallbackString` when the key is missing or its text is empty.
    static std::string GetLocalizedText(const std::string& key, const std::string& fallbackString);
};

}  // namespace YolPlugin::Modules::Localization
