/*
 * Fills a grid of translations straight from the JSON table files, one row per available locale.
 * Start gathers the keys, creates the rows and requests the first key for each; OnValueChange
 * later refills the same rows for another key. Both go through routines that wait a frame, call
 * Lookup and pass the result to a callback. Rows are found again by position, so they must stay in
 * the order of AvailableLocales. Tables are not cached: each lookup reads its file again.
 */
#include "app/Zavrin/Modules/Localization/LocalizationTest.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalizationTables.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolPlugin::Modules::Localization {
namespace {

// The entries of one table file, in file order; empty when missing or malformed (logged).
nlohmann::ordered_json ReadTable(const std::string& tableName, const std::string& locale) {
    // Folder and file name are confined one after the other, so neither the table name nor the
    // locale can lead out of its parent folder. A rejected path or an absent file gives an empty
    // table without a log line.
    auto folder =
        engine::Files::ConfinedPath(engine::data::AssetLoaders::FullPath("localization"), tableName);
    if (!folder) return nlohmann::ordered_json::object();
    auto file = engine::Files::ConfinedPath(*folder, locale + ".json");
    if (!file || !engine::Files::Exists(*file)) return nlohmann::ordered_json::object();
    auto text = engine::Files::ReadAllText(*file);
    // The last argument turns parse exceptions off. A failed read is parsed as an empty text,
    // which is discarded too, so it ends in the same logged branch as broken JSON.
    auto json = nlohmann::ordered_json::parse(text ? *text : "", nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("LocalizationTest: " + *file + " is not a JSON object.");
        return nlohmann::ordered_json::object();
    }
    return json;
}

engine::GameObject* Child(engine::GameObject& parent, int index) {
    if (index < 0 || index >= parent.transform().childCount()) return nullptr;
    return &parent.transform().GetChild(index).gameObject();
}

}  // namespace

// Keeps the first sighting of a key and skips repeats by linear search. With a, b in the fall-back
// table and b, c in another, the result is a, b, c. Reading the fall-back table again within the
// loop therefore adds nothing.
std::vector<std::string> LocalizationTest::SharedKeys(const std::string& tableName) {
    std::vector<std::string> keys;
    auto add = [&keys](const nlohmann::ordered_json& table) {
        for (auto& [key, value] : table.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
    };
    add(ReadTable(tableName, engine::LocalizationTables::FALLBACK_LOCALE));
    for (const auto& locale : engine::LocalizationTables::AvailableLocales())
        add(ReadTable(tableName, locale));
    return keys;
}

std::optional<std::string> LocalizationTest::Lookup(const std::string& tableName, const std::string& key,
                                                    const std::string& locale) {
    for (const std::string& code : {locale, std::string(engine::LocalizationTables::FALLBACK_LOCALE)}) {
        auto table = ReadTable(tableName, code);
        // A value that is not a string counts as absent, so the search moves on to the fall-back
        // locale.
        if (auto it = table.find(key); it != table.end() && it->is_string()) return it->get<std::string>();
    }
    return std::nullopt;
}

// Accepts null so that callers can pass the result of Child unchecked.
void LocalizationTest::ShowText(engine::GameObject* label, const std::string& text) {
    if (!label) return;
    if (widgets.setText)
        widgets.setText(*label, text);
    else
        engine::Log::Info("LocalizationTest: no text widget for \"" + text + "\"");
}

void LocalizationTest::Start() {
    _keys = SharedKeys(_mainTable);
    // Runs before the empty check, so a table without keys also empties the drop-down.
    if (_dropdown && widgets.setOptions) widgets.setOptions(*_dropdown, _keys);
    if (_keys.empty()) {
        engine::Log::Error("LocalizationTest: the table \"" + _mainTable + "\" holds no key.");
        return;
    }
    if (!_localizedTextTemplate || !_content) {
        engine::Log::Error("LocalizationTest: the row template or the content object is not set.");
        return;
    }
    for (const auto& locale : engine::LocalizationTables::AvailableLocales()) {
        engine::GameObject& row =
            engine::Object::Instantiate(*_localizedTextTemplate, &_content->transform());
        ShowText(Child(row, 0), locale + ": ");
        // The callback runs a frame later, when the row may already be destroyed; it holds a Ref
        // and tests it instead of keeping the plain reference.
        engine::Ref<engine::GameObject> rowRef(&row);
        StartRoutine(
            GetLocalizedString(_mainTable, _keys.front(), locale, [this, rowRef](const std::string& text) {
                if (rowRef) ShowText(Child(*rowRef, 1), text);
            }));
    }
}

void LocalizationTest::OnValueChange(int value) {
    if (value < 0 || value >= int(_keys.size()) || !_content) {
        engine::Log::Error("LocalizationTest: no key at drop-down index " + std::to_string(value));
        return;
    }
    const std::string key = _keys[size_t(value)];
    auto locales = engine::LocalizationTables::AvailableLocales();
    for (int i = 0; i < int(locales.size()); ++i) {
        // Row i belongs to locale i because Start created the rows in this order. That relies on
        // the content object having had no other children before them; a missing row is skipped.
        engine::GameObject* row = Child(*_content, i);
        if (!row) continue;
        engine::Ref<engine::GameObject> label(Child(*row, 1));
        // This callback captures no `this`, since the widget hooks are static. Font and text are
        // separate requests, so a locale without a font entry still gets its text.
        StartRoutine(
            GetLocalizedFont("FontTable", "font", locales[size_t(i)], [label](const std::string& font) {
                if (label && widgets.setFont) widgets.setFont(*label, font);
            }));
        StartRoutine(
            GetLocalizedString(_mainTable, key, locales[size_t(i)], [this, label](const std::string& text) {
                if (label) ShowText(label.get(), text);
            }));
    }
}

// The strings and the callback are taken by value because the coroutine resumes after the caller's
// statement has ended; references to its temporaries would dangle by then.
engine::Routine LocalizationTest::GetLocalizedString(std::string tableName, std::string key,
                                                     std::string locale,
                                                     std::function<void(const std::string&)> onSuccess) {
    // The lookup completes on a later frame, as the platform's database does.
    co_await engine::NextFrame;
    if (auto text = Lookup(tableName, key, locale); text && onSuccess) onSuccess(*text);
}

engine::Routine LocalizationTest::GetLocalizedFont(std::string tableName, std::string key, std::string locale,
                                                   std::function<void(const std::string&)> onSuccess) {
    co_await engine::NextFrame;
    if (auto path = Lookup(tableName, key, locale); path && onSuccess) onSuccess(*path);
}

// The key list is left out because Start computes it from the table.
ENGINE_REFLECT(LocalizationTest, "YolPlugin.Modules.Localization.LocalizationTest") {
    type.Base<engine::Behaviour>();
    type.Field("_mainTable", &LocalizationTest::_mainTable);
    type.Field("_dropdown", &LocalizationTest::_dropdown);
    type.Field("_localizedTextTemplate", &LocalizationTest::_localizedTextTemplate);
    type.Field("_content", &LocalizationTest::_content);
    type.Method("OnValueChange", &LocalizationTest::OnValueChange);
}

}  // namespace YolPlugin::Modules::Localization
