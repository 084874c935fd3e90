/*
 * Keeps the preferences as three typed maps in one process-wide state and mirrors them to a single
 * JSON file. Reads and writes of values go through Loaded(), which fills the maps from disk on
 * first use, while the setters only change memory and mark it dirty. Save turns the maps back into
 * JSON and spaces out retries after failures; SaveIfDirty is the variant meant for frequent calls.
 * The state's mutex must be held around Loaded() and the maps.
 */
#include "engine/platform/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {
using Json = nlohmann::json;

struct PrefsState {
    std::recursive_mutex mutex;
    // While false, the maps and path are not yet valid and Loaded() has to fill them.
    bool loaded = false;
    bool dirty = false;
    std::string path;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    // Failed saves since the last good one, and the real-time second before which the frame-end
    // save does not try again.
    int failedSaves = 0;
    float retryAt = 0.0f;
};
PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Moves a broken file out of the way so the next save does not destroy what might be recovered.
void KeepAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".corrupt-" + Timestamp();
    // Two corrupt files within one second would get the same name, and rename replaces an existing
    // target, so -1, -2 and so on is added until the name is free.
    for (int n = 1; Files::Exists(aside); ++n)
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        Log::Error("Preferences file " + path + " is corrupt (" + why + "); kept as " + aside +
                   ", using defaults");
    else
        Log::Error("Preferences file " + path + " is corrupt (" + why +
                   ") and could not be moved aside; using defaults");
}

// Parses the file's sections; nullopt (with the reason) when the file is not a preferences file.
std::optional<std::string> Parse(const std::string& text, PrefsState& state) {
    if (std::string why = JsonDepthError(text); !why.empty()) return why;
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return "not valid JSON";
    if (!json.is_object()) return "not a JSON object";
    // All sections are checked before an entry is stored. A missing section is accepted and leaves
    // its map empty.
    for (const char* section : {"ints", "floats", "strings"}) {
        if (json.contains(section) && !json[section].is_object())
            return std::string("\"") + section + "\" is not an object";
    }
    // One bad entry costs only itself, not the file. It is absent from the maps, so the next Save
    // drops it from disk too.
    auto skip = [&](const std::string& section, const std::string& key) {
        Log::Warning("Preferences: skipping \"" + key + "\" in \"" + section + "\": wrong value type");
    };
    if (json.contains("ints")) {
        for (auto& [key, value] : json["ints"].items()) {
            // The type test comes first because get would throw on a string. 2147483648 is one
            // above the int maximum and is skipped, as is 3.0, which JSON parsing yields as a
            // float.
            if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                value.get<long long>() <= std::numeric_limits<int>::max())
                state.ints[key] = static_cast<int>(value.get<long long>());
            else
                skip("ints", key);
        }
    }
    if (json.contains("floats")) {
        for (auto& [key, value] : json["floats"].items()) {
            // Whole numbers count too: 3 loads as 3.0f.
            if (value.is_number())
                state.floats[key] = value.get<float>();
            else
                skip("floats", key);
        }
    }
    if (json.contains("strings")) {
        for (auto& [key, value] : json["strings"].items()) {
            if (value.is_string())
                state.strings[key] = value.get<std::string>();
            else
                skip("strings", key);
        }
    }
    return std::nullopt;
}

PrefsState& Loaded() {
    auto& state = State();
    if (state.loaded) return state;
    // Set before the file is touched, so a missing, unreadable or corrupt file is settled once and
    // later calls do not read it again.
    state.loaded = true;
    state.dirty = false;
    state.ints.clear();
    state.floats.clear();
    state.strings.clear();
    state.path = Application::persistentDataPath() + "/prefs.json";
    if (!Files::Exists(state.path)) return state;
    auto text = Files::ReadAllText(state.path);
    if (!text) {
        Log::Error("Preferences file " + state.path + " could not be read; using defaults");
        return state;
    }
    if (auto problem = Parse(*text, state)) {
        state.ints.clear();
        state.floats.clear();
        state.strings.clear();
        KeepAside(state.path, *problem);
    }
    return state;
}

// A key holds one type at a time.
void Forget(PrefsState& state, const std::string& key) {
    state.ints.erase(key);
    state.floats.erase(key);
    state.strings.erase(key);
}
}  // namespace

ENGINE_STATICS_RESET(PlayerPrefs) {
    PlayerPrefs::Reset();
}

// Forget runs first because the key may sit in another map: after SetString("coins", "x"),
// SetInt("coins", 5) leaves just the int. dirty is set even when the value is the same as before.
void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(State().mutex);
    auto& state = Loaded();
    Forget(state, key);
    state.ints[key] = value;
    state.dirty = true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(State().mutex);
    auto& ints = Loaded().ints;
    // find, not operator[], which would insert a zero that Save then writes out.
    auto it = ints.find(key);
    return it == ints.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // Tested before Forget, so a refused value leaves what the key already held.
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; storing one would not survive the file.
        Log::Error("PlayerPrefs.SetFloat(\"" + key + "\"): value is not a finite number; ignored");
        return;
    }
    std::lock_guard lock(State().mutex);
    auto& state = Loaded();
    Forget(state, key);
    state.floats[key] = value;
    state.dirty = true;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(State().mutex);
    auto& floats = Loaded().floats;
    auto it = floats.find(key);
    return it == floats.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(State().mutex);
    auto& state = Loaded();
    Forget(state, key);
    // The bytes are kept as given; invalid UTF-8 is replaced only in the file, so such a value can
    // differ after a reload.
    state.strings[key] = value;
    state.dirty = true;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(State().mutex);
    auto& strings = Loaded().strings;
    auto it = strings.find(key);
    return it == strings.end() ? defaultValue : it->second;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(State().mutex);
    auto& state = Loaded();
    return state.ints.count(key) || state.floats.count(key) || state.strings.count(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(State().mutex);
    auto& state = Loaded();
    // An unknown key leaves dirty alone and so causes no save.
    if (!state.ints.count(key) && !state.floats.count(key) && !state.strings.count(key)) return;
    Forget(state, key);
    state.dirty = true;
}

// The file is not removed; the next Save writes it with three empty sections.
void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(State().mutex);
    auto& state = Loaded();
    state.ints.clear();
    state.floats.clear();
    state.strings.clear();
    state.dirty = true;
}

bool PlayerPrefs::Save() {
    std::lock_guard lock(State().mutex);
    auto& state = Loaded();
    Json json = {{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
    for (auto& [key, value] : state.ints) json["ints"][key] = value;
    // The float widens to double, so 0.1f is written as 0.10000000149011612 and reads back as the
    // same float.
    for (auto& [key, value] : state.floats) json["floats"][key] = value;
    for (auto& [key, value] : state.strings) json["strings"][key] = value;
    // Invalid UTF-8 in a key or value is replaced rather than failing the whole save.
    std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace);

    std::string folder = state.path.substr(0, state.path.rfind('/'));
    std::string error;
    bool written =
        Files::TryCreateDirectory(folder, error) && Files::TryWriteAllText(state.path, text, error);
    if (!written) {
        // Logged once per failing spell: the frame-end save retries and must not flood the log.
        if (state.failedSaves == 0) {
            Log::Error(error);
            Log::Error("PlayerPrefs could not be saved to " + state.path +
                       "; the values are kept in memory and the save is retried");
        }
        ++state.failedSaves;
        // The count was just raised, so the first failure waits 2^0 = 1 second, the second 2, the
        // third 4, the sixth 32; the seventh would wait 64 and is held to 60. Capping the count at
        // 16 keeps the exponent at 15 or less.
        const float delay = std::min(
            MAX_RETRY_SECONDS, FIRST_RETRY_SECONDS * std::exp2(float(std::min(state.failedSaves, 16) - 1)));
        state.retryAt = Time::realtimeSinceStartup + delay;
        return false;
    }
    if (state.failedSaves > 0) {
        Log::Info("PlayerPrefs saved to " + state.path + " after " + std::to_string(state.failedSaves) +
                  " failed attempts");
    }
    state.failedSaves = 0;
    state.dirty = false;
    return true;
}

bool PlayerPrefs::IsDirty() {
    std::lock_guard lock(State().mutex);
    // Uses State(), not Loaded(), so asking does not read the file; before the first load there is
    // nothing to save.
    return State().loaded && State().dirty;
}

bool PlayerPrefs::SaveIfDirty() {
    if (!IsDirty()) return true;
    {
        std::lock_guard lock(State().mutex);
        // The wait applies here only; a direct Save tries at once.
        if (State().failedSaves > 0 && Time::realtimeSinceStartup < State().retryAt) return false;
    }
    return Save();
}

void PlayerPrefs::Load() {
    std::lock_guard lock(State().mutex);
    State().loaded = false;
    Loaded();
}

// Nothing is written: unsaved values are lost. The cleared path is worked out again by the next
// Loaded().
void PlayerPrefs::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.dirty = false;
    state.path.clear();
    state.ints.clear();
    state.floats.clear();
    state.strings.clear();
    state.failedSaves = 0;
    state.retryAt = 0.0f;
}

std::string PlayerPrefs::FilePath() {
    std::lock_guard lock(State().mutex);
    return Loaded().path;
}

}  // namespace engine
