#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocalizedStringOperation.h"

namespace engine {

// String (and asset-path) tables per locale, read from <data>/localization/<Table>/<locale>.json,
// each a flat {"key": "text"} object. A lookup tries the current locale, then "en", then gives
// the key itself; each missing key is logged once. Tables are read on first use and kept.
// Main thread only.
class LocalizationTables {
public:
    // Points the tables at <dataDir>/localization, forgets loaded tables and picks the starting
    // locale: the device language when a table has it, else "en", else the first one found.
    // Raises no locale-changed event.
    static void Load(const std::string& dataDir);

    // Locale codes (file stems) found in any table, sorted.
    static std::vector<std::string> AvailableLocales();
    static std::vector<std::string> TableNames();
    static std::string CurrentLocale();
    // Switches to an available locale and raises the locale-changed listeners (only when it
    // changes). An unknown locale is logged and refused. A listener's exception propagates and
    // the remaining listeners do not run.
    static bool SetLocale(const std::string& locale);

    static std::string GetString(const std::string& table, const std::string& key);
    // The entry in the current locale or "en", without the key fallback or a log: for asset
    // tables, whose values are asset paths.
    static std::optional<std::string> TryGetString(const std::string& table, const std::string& key);
    // Looks the key up at the dispatcher step of a later frame (in the locale current then) and
    // calls `completed` there with the text. `completed` is kept until then.
    static LocalizedStringOperation GetStringAsync(const std::string& table, const std::string& key,
                                                   std::function<void(const std::string&)> completed = {});

    // `listener` is kept until removed (or a statics reset); returns its id.
    static int AddLocaleChangedListener(std::function<void()> listener);
    static void RemoveLocaleChangedListener(int id);

    // Forgets tables, locale and listeners (tests; registered with engine::Statics).
    static void Reset();

    static constexpr const char* FALLBACK_LOCALE = "en";
};

}  // namespace engine
