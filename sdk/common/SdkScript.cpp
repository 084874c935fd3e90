/*
 * Keeps one parsed JSON document in memory and answers typed lookups by dotted path under a mutex.
 * A load from a file or from text ends in Install, as does the fallback to defaults, so the
 * document and the per-path memory that goes with it change together. The typed getters walk the
 * document with Find: an absent or null value gives the fallback silently, while a wrong type is
 * also logged, once per path.
 */
#include "sdk/common/SdkScript.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/host/AppHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace sdk::common {
namespace {

using Json = nlohmann::ordered_json;

struct State {
    std::mutex mutex;
    Json root = Json::object();
    std::string source = "defaults";
    // How many times each path's result list has been read since the script was installed. The
    // count before an increment is the index of the entry to hand out.
    std::unordered_map<std::string, size_t> callCounts;
    // Paths whose wrong type was already reported, so a value read every call logs once.
    std::set<std::string> reported;
};

State& S() {
    static State state;
    return state;
}

// The value at a dotted path, or null when any step is missing.
const Json* Find(const Json& root, const std::string& path) {
    // For "ads.load" the first pass takes "ads" and moves start to 4; the second finds no dot,
    // takes "load" and stops. Arrays cannot be stepped into, and a key that itself contains a dot
    // cannot be reached. The result points into the document, so callers keep the lock while they
    // use it.
    const Json* node = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node;
}

// Call with the lock held. The insert fails for a path already in the set, which is what keeps
// repeats out of the log.
void ReportType(State& s, const std::string& path, const char* expected) {
    if (!s.reported.insert(path).second) return;
    engine::Log::Error(s.source + ": \"" + path + "\" should be " + expected + "; using the default.");
}

// Strings are returned bare because dump() would put quotes around them; true becomes "true", and
// a nested object becomes compact JSON.
std::string AsText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

// Takes the lock itself, so a caller must not hold it. Clearing the counts restarts result lists
// at their first entry, and clearing the reported paths lets the new script log its own type
// errors. The constant true lets LoadFromText return this call directly.
bool Install(Json root, const std::string& source) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.root = std::move(root);
    s.source = source;
    s.callCounts.clear();
    s.reported.clear();
    return true;
}

// The comma expression registers the hook while this file's statics are initialized and leaves 0
// in the constant, whose value carries no meaning.
const int bootHook = (engine::AppHost::AddBootHook(
                          [](const engine::AppOptions& options) { SdkScript::LoadForRun(options.sdkFile); }),
                      0);

}  // namespace

ENGINE_STATICS_RESET(SdkScript) {
    SdkScript::UseDefaults();
}

bool SdkScript::LoadFromText(std::string_view text, const std::string& sourceName) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing. Valid JSON with another top level, such as a list, is refused by the same test
    // below.
    Json root = Json::parse(std::string(text), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(sourceName + " is not a JSON object; the SDK stand-ins use their defaults.");
        UseDefaults();
        return false;
    }
    return Install(std::move(root), sourceName);
}

bool SdkScript::LoadFile(const std::string& path) {
    auto text = engine::Files::ReadAllText(path);
    if (!text) {
        engine::Log::Error("SDK script " + path + " is missing; the SDK stand-ins use their defaults.");
        UseDefaults();
        return false;
    }
    return LoadFromText(*text, path);
}

bool SdkScript::LoadForRun(const std::string& sdkFile) {
    (void)bootHook;
    return LoadFile(sdkFile.empty() ? engine::Application::dataPath() + "/settings/sdk.json" : sdkFile);
}

void SdkScript::UseDefaults() {
    Install(Json::object(), "defaults");
}

std::string SdkScript::source() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.source;
}

// Each field is checked on its own, so one wrong type costs only that field its scripted value.
// With nothing at the path the answer is an immediate success. The lock is held throughout, so two
// threads cannot take the same list entry.
ScriptedCall SdkScript::Call(const std::string& path, const std::string& defaultError) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ScriptedCall call;
    call.error = defaultError;
    const Json* node = Find(s.root, path);
    if (!node || node->is_null()) return call;
    if (!node->is_object()) {
        ReportType(s, path, "an object");
        return call;
    }
    if (auto it = node->find("result"); it != node->end()) {
        if (it->is_string()) {
            call.result = it->get<std::string>();
        } else if (it->is_array() && !it->empty() &&
                   std::all_of(it->begin(), it->end(), [](const Json& j) { return j.is_string(); })) {
            // With ["failure", "success"] the indexes 0, 1, 2 give "failure", "success",
            // "success", because min(2, 1) stays on the last entry. A plain text result leaves the
            // count alone.
            size_t index = s.callCounts[path]++;
            call.result = (*it)[std::min(index, it->size() - 1)].get<std::string>();
        } else {
            ReportType(s, path + ".result", "a text or a list of texts");
        }
    }
    if (auto it = node->find("delay"); it != node->end()) {
        if (it->is_number() && it->get<double>() >= 0.0)
            call.delay = it->get<float>();
        else
            ReportType(s, path + ".delay", "a number of seconds, 0 or more");
    }
    if (auto it = node->find("error"); it != node->end()) {
        if (it->is_string())
            call.error = it->get<std::string>();
        else
            ReportType(s, path + ".error", "a text");
    }
    return call;
}

bool SdkScript::Bool(const std::string& path, bool fallback) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const Json* node = Find(s.root, path);
    if (!node || node->is_null()) return fallback;
    // Nothing is converted: 1 or "true" is reported as a wrong type and gives the fallback.
    if (!node->is_boolean()) {
        ReportType(s, path, "true or false");
        return fallback;
    }
    return node->get<bool>();
}

double SdkScript::Number(const std::string& path, double fallback) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const Json* node = Find(s.root, path);
    if (!node || node->is_null()) return fallback;
    // Whole numbers pass as well, so 2 is returned as 2.0.
    if (!node->is_number()) {
        ReportType(s, path, "a number");
        return fallback;
    }
    return node->get<double>();
}

std::string SdkScript::String(const std::string& path, const std::string& fallback) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const Json* node = Find(s.root, path);
    if (!node || node->is_null()) return fallback;
    if (!node->is_string()) {
        ReportType(s, path, "a text");
        return fallback;
    }
    return node->get<std::string>();
}

bool SdkScript::Has(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Find returns a node for a written null, so null counts as present here although the getters
    // treat it as absent.
    return Find(s.root, path) != nullptr;
}

bool SdkScript::IsNull(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const Json* node = Find(s.root, path);
    return !node || node->is_null();
}

std::vector<std::pair<std::string, std::string>> SdkScript::StringMap(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<std::pair<std::string, std::string>> entries;
    const Json* node = Find(s.root, path);
    if (!node || node->is_null()) return entries;
    if (!node->is_object()) {
        ReportType(s, path, "an object");
        return entries;
    }
    // The ordered JSON type keeps the entries in file order; a null value becomes an empty text
    // and its key stays in the list.
    for (auto it = node->begin(); it != node->end(); ++it) entries.emplace_back(it.key(), AsText(it.value()));
    return entries;
}

}  // namespace sdk::common
