/*
 * Keeps the application's process-wide settings: its identity, platform, data folders and quit
 * request. Load sets the data folder first, then reads settings/app.json beneath it and replaces
 * defaults one key at a time, so a bad value costs only that setting. The folder strings share one
 * mutex and the quit flag is atomic; the other settings are plain statics without a lock.
 */
#include "engine/platform/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {
// The mutex guards both strings. An empty string means not set, so the getters fall back to a
// default.
struct PathState {
    std::mutex mutex;
    std::string persistentOverride;
    std::string dataPath;
};
PathState& Paths() {
    // Built on first call, so it is usable from other static initialisers whatever their order.
    static PathState state;
    return state;
}
std::atomic<bool> quitFlag{false};

constexpr std::array<std::pair<RuntimePlatform, const char*>, 9> PLATFORM_NAMES = {{
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
}};

std::string DefaultDataPath() {
    std::error_code ec;
    // The error_code overload does not throw when the link cannot be read. For /opt/game/app the
    // folder tried is /opt/game/data; otherwise "data" is relative to the working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "data";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return "data";
}

std::string HomeFolder() {
    // An empty HOME counts as unset, and the user database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

// Reads one optional string setting; a wrong type is logged and skipped.
bool ReadString(const nlohmann::json& json, const char* key, const std::string& file, std::string& out) {
    auto it = json.find(key);
    // A missing key is no error: out keeps its value, which callers fill with the current setting
    // beforehand.
    if (it == json.end()) return true;
    if (!it->is_string()) {
        Log::Error(std::string("App settings ") + file + ": \"" + key + "\" must be a string; keeping \"" +
                   out + "\"");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

void ResetApplication() {
    {
        auto& paths = Paths();
        // The inner block releases the lock before the remaining settings, which it does not
        // guard.
        std::lock_guard lock(paths.mutex);
        paths.persistentOverride.clear();
        paths.dataPath.clear();
    }
    quitFlag = false;
    Application::productName = "Bakery";
    Application::version = "1.0";
    Application::identifier = "bakery";
    Application::companyName = "";
    Application::targetFrameRate = -1;
    Application::runInBackground = false;
    Application::platform = RuntimePlatform::Android;
    Application::isEditor = false;
    Application::backgroundLoadingPriority = ThreadPriority::Normal;
}
}  // namespace

ENGINE_STATICS_RESET(Application) {
    ResetApplication();
}

std::string Application::persistentDataPath() {
    {
        auto& paths = Paths();
        std::lock_guard lock(paths.mutex);
        if (!paths.persistentOverride.empty()) return paths.persistentOverride;
    }
    // XDG says a relative value is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With HOME=/home/user, no XDG_DATA_HOME and identifier "bakery", the result is
    // /home/user/.local/share/bakery. The folder is not created here.
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.local/share";
    return base + "/" + identifier;
}

void Application::SetPersistentDataPath(const std::string& path) {
    auto& paths = Paths();
    std::lock_guard lock(paths.mutex);
    paths.persistentOverride = path;
}

std::string Application::dataPath() {
    auto& paths = Paths();
    std::lock_guard lock(paths.mutex);
    // The default is searched for once and then kept, until a reset or SetDataPath replaces it.
    if (paths.dataPath.empty()) paths.dataPath = DefaultDataPath();
    return paths.dataPath;
}

void Application::SetDataPath(const std::string& path) {
    auto& paths = Paths();
    std::lock_guard lock(paths.mutex);
    // Trailing slashes are dropped so that appended paths join with one: "game/data//" becomes
    // "game/data", while "/" stays. An empty path brings the default search back.
    paths.dataPath = path;
    while (paths.dataPath.size() > 1 && paths.dataPath.back() == '/') paths.dataPath.pop_back();
}

std::string Application::streamingAssetsPath() {
    // dataPath() takes the lock itself and the mutex is not recursive, so this must not be called
    // with it held.
    return dataPath() + "/streaming";
}
std::string Application::resourcesPath() {
    return dataPath() + "/resources";
}

SystemLanguage Application::systemLanguage() {
    return SystemLanguageFromCode(Device::language());
}
NetworkReachability Application::internetReachability() {
    return Device::internetReachability();
}

void Application::Quit() {
    // Only records the request; whoever runs the main loop has to poll quitRequested().
    quitFlag = true;
}
bool Application::quitRequested() {
    return quitFlag;
}
void Application::OpenURL(const std::string& url) {
    UrlOpener::Open(url);
}

bool Application::ParsePlatform(const std::string& name, RuntimePlatform& out) {
    for (auto& [value, text] : PLATFORM_NAMES) {
        // The match is exact and case-sensitive. On failure out is left untouched, which Load
        // relies on to keep the current platform.
        if (name == text) {
            out = value;
            return true;
        }
    }
    return false;
}

std::string Application::PlatformName(RuntimePlatform value) {
    for (auto& [candidate, text] : PLATFORM_NAMES)
        if (candidate == value) return text;
    return "Unknown";
}

bool Application::Load(const std::string& dataDir) {
    SetDataPath(dataDir);
    // Read back through dataPath() to get the path without trailing slashes.
    std::string file = dataPath() + "/settings/app.json";
    auto text = Files::ReadAllText(file);
    if (!text) {
        Log::Error("App settings " + file + " not found; using defaults");
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("App settings " + file + " is not a JSON object; using defaults");
        return false;
    }
    bool ok = ReadString(json, "productName", file, productName);
    // ReadString stands before && so that it still runs after an earlier failure. Settings already
    // accepted stay in place even when Load returns false.
    ok = ReadString(json, "version", file, version) && ok;
    ok = ReadString(json, "companyName", file, companyName) && ok;

    // Read into a copy, so a rejected name never reaches identifier.
    std::string id = identifier;
    if (ReadString(json, "identifier", file, id)) {
        // It names the persistent folder, so it must be one plain folder name.
        if (Files::ConfinedPath("", id)) {
            identifier = id;
        } else {
            Log::Error("App settings " + file + ": \"identifier\" \"" + id +
                       "\" is not a plain name; keeping \"" + identifier + "\"");
            ok = false;
        }
    } else {
        ok = false;
    }

    // Starts as the current platform's name, so a missing key parses back to the same platform.
    std::string platformName = PlatformName(platform);
    if (ReadString(json, "platform", file, platformName)) {
        if (!ParsePlatform(platformName, platform)) {
            Log::Error("App settings " + file + ": unknown \"platform\" \"" + platformName + "\"; keeping " +
                       PlatformName(platform));
            ok = false;
        }
    } else {
        ok = false;
    }
    return ok;
}

}  // namespace engine
