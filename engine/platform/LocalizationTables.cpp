/*
 * Finds translated text in JSON files laid out as <root>/<table>/<locale>.json, parsing a file
 * when it is first needed and caching the result. Load has to run first, since it sets the root
 * and picks the starting locale. A lookup tries the current locale, then the fallback locale, and
 * GetString ends with the key itself. The calls share one unlocked state, so keep them on one
 * thread; GetStringAsync posts its lookup to the main-thread dispatcher.
 */
#include "engine/platform/LocalizationTables.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/routine/MainThreadDispatcher.h"

namespace engine {
namespace {
using Entries = std::map<std::string, std::string>;

struct TablesState {
    std::string root;
    std::string locale = LocalizationTables::FALLBACK_LOCALE;
    // (table, locale) -> entries; a missing or broken file is cached empty so it is logged once.
    std::map<std::pair<std::string, std::string>, Entries> tables;
    std::set<std::string> reportedMissing;
    std::map<int, std::function<void()>> listeners;
    // Keeps growing, even across Reset, so an old id cannot remove a listener added later.
    int nextListenerId = 1;
};
TablesState& State() {
    static TablesState state;
    return state;
}

std::string FileOf(const std::string& table, const std::string& locale) {
    auto& state = State();
    auto folder = Files::ConfinedPath(state.root, table);
    if (!folder) return "";
    auto file = Files::ConfinedPath(*folder, locale + ".json");
    return file ? *file : "";
}

const Entries& Table(const std::string& table, const std::string& locale) {
    auto& state = State();
    auto key = std::make_pair(table, locale);
    if (auto it = state.tables.find(key); it != state.tables.end()) return it->second;
    // The empty entry goes into the cache before the file is touched, so the early returns below
    // leave it there and the file is not tried again until Load or Reset clears the cache. The
    // returned reference survives adding other tables, but not those two calls.
    Entries& entries = state.tables[key];
    std::string file = FileOf(table, locale);
    if (file.empty() || !Files::Exists(file)) return entries;
    auto text = Files::ReadAllText(file);
    if (!text) return entries;
    if (std::string why = JsonDepthError(*text); !why.empty()) {
        Log::Error("Localization table " + file + ": " + why + "; ignored");
        return entries;
    }
    // The last argument turns exceptions off; bad syntax comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("Localization table " + file + " is not a JSON object; ignored");
        return entries;
    }
    for (auto& [name, value] : json.items()) {
        if (value.is_string())
            entries[name] = value.get<std::string>();
        else
            Log::Warning("Localization table " + file + ": \"" + name + "\" is not a string; skipped");
    }
    return entries;
}

std::optional<std::string> Find(const std::string& table, const std::string& locale, const std::string& key) {
    const Entries& entries = Table(table, locale);
    // An empty translation counts as found, so it does not trigger the fallback.
    if (auto it = entries.find(key); it != entries.end()) return it->second;
    return std::nullopt;
}
}  // namespace

ENGINE_STATICS_RESET(LocalizationTables) {
    LocalizationTables::Reset();
}

void LocalizationTables::Load(const std::string& dataDir) {
    auto& state = State();
    state.root = dataDir + "/localization";
    // Tables cached from a previous root would otherwise answer for the new one.
    state.tables.clear();
    state.reportedMissing.clear();
    if (!Files::DirectoryExists(state.root)) Log::Error("Localization folder " + state.root + " not found");
    auto available = AvailableLocales();
    auto has = [&](const std::string& locale) {
        return std::find(available.begin(), available.end(), locale) != available.end();
    };
    std::string device = Device::language();
    // With files for just de and fr and a device set to tr, the last branch picks de, the first in
    // sorted order. With no files at all the fallback is selected. Listeners are not called from
    // here.
    if (has(device))
        state.locale = device;
    else if (has(FALLBACK_LOCALE) || available.empty())
        state.locale = FALLBACK_LOCALE;
    else
        state.locale = available.front();
}

std::vector<std::string> LocalizationTables::TableNames() {
    return Files::ListDirectories(State().root);
}

std::vector<std::string> LocalizationTables::AvailableLocales() {
    // A locale counts as available when at least one table has it; the set removes repeats and
    // sorts.
    std::set<std::string> locales;
    for (const auto& table : TableNames()) {
        for (const auto& file : Files::ListFiles(State().root + "/" + table)) {
            constexpr std::string_view EXTENSION = ".json";
            // The strict comparison skips a file named just ".json", which would give an empty
            // locale. "tr.json" has 7 characters, and cutting 5 leaves "tr".
            if (file.size() > EXTENSION.size() && file.ends_with(EXTENSION))
                locales.insert(file.substr(0, file.size() - EXTENSION.size()));
        }
    }
    return {locales.begin(), locales.end()};
}

std::string LocalizationTables::CurrentLocale() {
    return State().locale;
}

bool LocalizationTables::SetLocale(const std::string& locale) {
    auto& state = State();
    // Choosing the current locale again succeeds without calling the listeners.
    if (locale == state.locale) return true;
    auto available = AvailableLocales();
    if (std::find(available.begin(), available.end(), locale) == available.end()) {
        Log::Warning("Locale \"" + locale + "\" is not available; staying with \"" + state.locale + "\"");
        return false;
    }
    // Stored before the listeners run, so text they fetch is already in the new locale.
    state.locale = locale;
    auto listeners = state.listeners;  // a listener may add or remove listeners
    // A listener removed during this round still runs in it, and one added waits for the next
    // change.
    for (auto& [id, listener] : listeners) listener();
    return true;
}

std::optional<std::string> LocalizationTables::TryGetString(const std::string& table,
                                                            const std::string& key) {
    auto& state = State();
    if (auto text = Find(table, state.locale, key)) return text;
    if (state.locale != FALLBACK_LOCALE) return Find(table, FALLBACK_LOCALE, key);
    return std::nullopt;
}

std::string LocalizationTables::GetString(const std::string& table, const std::string& key) {
    auto& state = State();
    if (auto text = Find(table, state.locale, key)) return *text;
    auto fallback = state.locale != FALLBACK_LOCALE ? Find(table, FALLBACK_LOCALE, key) : std::nullopt;
    // insert reports true just the first time, so a text fetched every frame warns once. The
    // newlines keep the parts apart: joined directly, "ab" + "c" and "a" + "bc" would look the
    // same.
    if (state.reportedMissing.insert(table + "\n" + state.locale + "\n" + key).second) {
        Log::Warning("Missing localization \"" + key + "\" in table \"" + table + "\" for locale \"" +
                     state.locale + "\"; using " +
                     (fallback ? std::string("\"en\"") : std::string("the key")));
    }
    return fallback ? *fallback : key;
}

LocalizedStringOperation LocalizationTables::GetStringAsync(
    const std::string& table, const std::string& key, std::function<void(const std::string&)> completed) {
    LocalizedStringOperation operation;
    // Table and key are captured by value because the caller's strings may be gone when the task
    // runs. The lookup happens then, so a locale change in between affects the result.
    MainThreadDispatcher::Post([operation, table, key, completed = std::move(completed)] {
        operation.Complete(GetString(table, key), completed);
    });
    return operation;
}

int LocalizationTables::AddLocaleChangedListener(std::function<void()> listener) {
    auto& state = State();
    int id = state.nextListenerId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void LocalizationTables::RemoveLocaleChangedListener(int id) {
    State().listeners.erase(id);
}

void LocalizationTables::Reset() {
    auto& state = State();
    state.root.clear();
    state.locale = FALLBACK_LOCALE;
    state.tables.clear();
    state.reportedMissing.clear();
    state.listeners.clear();
}

}  // namespace engine
