#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk::common {

// One scripted answer of an SDK operation, read from an object such as
// {"result": "success", "delay": 0.2, "error": "No fill."}. "result" may also be a list, taken
// one entry per call, the last one repeating: ["failure", "failure", "success"].
struct ScriptedCall {
    // "success", "failure", "never" (the SDK never answers), or a result its stand-in names
    // ("throttled", "canceled", "throw"...).
    std::string result = "success";
    // Real seconds the SDK takes to answer, on its own threads.
    float delay = 0.0f;
    // The failure text (or error code name) handed back with a failure.
    std::string error;

    bool succeeds() const { return result == "success"; }
    bool neverAnswers() const { return result == "never"; }
};

// The script every SDK stand-in reads its outcomes from: data/settings/sdk.json, or the file
// given by --sdk. Values are found by dotted paths ("ads.networkOne.interstitial.load"); a
// missing value gives the caller's fallback, so an empty script means everything succeeds at
// once, ads fill and no consent is required. A malformed file, or a value of the wrong type, is
// logged as an error and the defaults are used. Thread-safe; stand-ins read it on the main
// thread when an operation is called.
class SdkScript {
public:
    // Replaces the script with the file's. Returns false (logged) when the file is missing or
    // not a JSON object; the defaults are used then.
    static bool LoadFile(const std::string& path);
    // The same from text; `sourceName` names it in error lines.
    static bool LoadFromText(std::string_view text, const std::string& sourceName = "sdk script");
    // The file this run uses: `sdkFile` when set, else <data>/settings/sdk.json. The host calls
    // it at boot through a boot hook.
    static bool LoadForRun(const std::string& sdkFile);
    // Back to the empty script (also the statics reset).
    static void UseDefaults();

    // The answer at `path`, with "error" defaulting to `defaultError`. Each call advances that
    // path's result list.
    static ScriptedCall Call(const std::string& path, const std::string& defaultError = "");
    static bool Bool(const std::string& path, bool fallback);
    static double Number(const std::string& path, double fallback);
    static std::string String(const std::string& path, const std::string& fallback);
    // Whether anything (even null) is written at `path`.
    static bool Has(const std::string& path);
    // Whether the value at `path` is null or absent.
    static bool IsNull(const std::string& path);
    // An object's entries in file order with their values as text (numbers and booleans
    // written as JSON writes them); empty when absent.
    static std::vector<std::pair<std::string, std::string>> StringMap(const std::string& path);
    // Where the current script came from ("defaults" when none was read).
    static std::string source();
};

}  // namespace sdk::common
