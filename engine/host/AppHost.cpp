/*
 * Turns the command line into a running app and an exit code. Main parses the options, boots the
 * engine, hands control to a registered window front end or to the fixed-step headless loop, and
 * shuts down in both cases. Boot stores the options and starts loading the first scene, and
 * FirstSceneFailed polls that load after a frame. Boot hooks and the window front end must be
 * registered before Main reaches them. The options, the hooks, the front end and the first scene's
 * state are function-local statics shared by these steps.
 */
#include "engine/host/AppHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/ScriptPlayer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalizationTables.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/web/WebRequest.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/TaskPool.h"

namespace engine {
namespace {
// Holds default options until Boot copies the parsed ones in, so AppHost::options() is meaningful
// only from then on.
AppOptions& Current() {
    static AppOptions options;
    return options;
}
// Being a function-local static, the list is constructed on first use, so hooks can be added from
// static initializers in other source files whatever their order.
std::vector<std::function<void(const AppOptions&)>>& BootHooks() {
    static std::vector<std::function<void(const AppOptions&)>> hooks;
    return hooks;
}
// Empty until SetWindowFrontEnd is called; Main tests for that before calling it.
std::function<int(const AppOptions&)>& WindowFrontEnd() {
    static std::function<int(const AppOptions&)> frontEnd;
    return frontEnd;
}
// The pending load of build index 0 and its verdict. `load` is null when no load was started or
// once its result has been read; `failed` keeps the verdict afterwards.
struct FirstScene {
    std::shared_ptr<AsyncOperation> load;
    bool failed = false;
};
FirstScene& First() {
    static FirstScene first;
    return first;
}

// A folder counts as the data folder only if it holds build.json, so an unrelated folder named
// "data" is passed over. The error_code overload keeps an unreadable path from throwing; it just
// counts as no match.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p / "build.json", ec);
}

// The data folder: --data, else the build's assembled copy beside the executable, else ./data.
std::string FindDataDir(const AppOptions& options, const char* argv0) {
    // Absolute once, here: streaming paths are built from it, and a relative one doubled there.
    if (!options.dataDir.empty()) {
        // The given folder isn't checked for build.json here; a wrong one shows up when Boot loads
        // the build list. With working directory /home/x, "./data" becomes /home/x/data. If no
        // absolute path can be made, the text is used as given.
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(options.dataDir, ec);
        return ec ? options.dataDir : absolute.lexically_normal().string();
    }
    std::error_code ec;
    // The link /proc/self/exe is resolved to the real executable, so starting through a symlink
    // still searches beside the binary. Where it can't be resolved, the search is skipped.
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        // Walks upward, nearest folder first: for /a/b/bin/app it tries /a/b/bin/data, /a/b/data,
        // then /a/data. The root itself isn't tried, and stopping there ends the loop, since the
        // root's parent is the root.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (Exists(dir / "data")) return (dir / "data").string();
        }
    }
    (void)argv0;
    return "data";
}
}  // namespace

const AppOptions& AppHost::options() { return Current(); }
void AppHost::AddBootHook(std::function<void(const AppOptions&)> hook) { BootHooks().push_back(std::move(hook)); }
void AppHost::SetWindowFrontEnd(std::function<int(const AppOptions&)> frontEnd) { WindowFrontEnd() = std::move(frontEnd); }

std::string AppHost::Usage() {
    return "usage: bakery [--headless [--frames N | --seconds S] [--script FILE] [--screenshot-dir DIR]]\n"
           "              [--screen WxH] [--fullscreen] [--safe-area x,y,w,h] [--data DIR] [--persistent DIR]\n"
           "              [--seed N] [--region CC] [--language xx] [--offline] [--mute] [--sdk FILE]\n"
           "              [--log FILE] [--open-urls]\n";
}

// Stops at the first bad option, with nullopt and `error` set. A repeated option overwrites the
// earlier value, so the last one wins.
std::optional<AppOptions> AppHost::Parse(int argc, char** argv, std::string& error) {
    AppOptions o;
    // Advances the caller's `i` past the value, so the main loop doesn't read it as an option.
    // Whatever follows is taken, even text starting with dashes: "--script --mute" names a script
    // file "--mute".
    auto value = [&](int& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    // The whole text must be the number; the error names the option and its value.
    auto number = [&](const std::string& name, const std::string& text) -> std::optional<double> {
        // `used` is how many characters stod consumed. "12x" gives 2 of 3 and is refused; empty or
        // out-of-range text throws and ends with 0; "inf" is consumed whole, so it needs the
        // isfinite test.
        size_t used = 0;
        double parsed = 0.0;
        try {
            parsed = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != text.size() || !std::isfinite(parsed)) {
            error = "bad number in the options: " + name + " " + text;
            return std::nullopt;
        }
        return parsed;
    };
    // Accepts any spelling of a whole number, so "1e3" gives 1000 while "2.5" is refused. The
    // range is tested before the cast because converting an out-of-range double to an integer is
    // undefined.
    auto whole = [&](const std::string& name, const std::string& text, double low,
                     double high) -> std::optional<long long> {
        auto n = number(name, text);
        if (!n) return std::nullopt;
        if (*n != std::floor(*n) || *n < low || *n > high) {
            error = "bad number in the options: " + name + " " + text;
            return std::nullopt;
        }
        return static_cast<long long>(*n);
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> v;
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--fullscreen")
            o.fullscreen = true;
        else if (arg == "--offline")
            o.offline = true;
        else if (arg == "--mute")
            o.mute = true;
        else if (arg == "--open-urls")
            o.openUrls = true;
        else if (arg == "--frames") {
            if (!(v = value(i, arg))) return std::nullopt;
            auto n = whole(arg, *v, 0, std::numeric_limits<int>::max());
            if (!n) return std::nullopt;
            o.frames = int(*n);
        } else if (arg == "--seconds") {
            if (!(v = value(i, arg))) return std::nullopt;
            auto n = number(arg, *v);
            if (!n) return std::nullopt;
            if (*n < 0.0) {
                error = "bad number in the options: " + arg + " " + *v;
                return std::nullopt;
            }
            o.seconds = float(*n);
        } else if (arg == "--script") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.script = *v;
        } else if (arg == "--screenshot-dir") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.screenshotDir = *v;
        } else if (arg == "--data") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.dataDir = *v;
        } else if (arg == "--persistent") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.persistentDir = *v;
        } else if (arg == "--seed") {
            if (!(v = value(i, arg))) return std::nullopt;
            auto n = whole(arg, *v, 0, std::numeric_limits<unsigned>::max());
            if (!n) return std::nullopt;
            o.seed = unsigned(*n);
        } else if (arg == "--region") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.region = *v;
        } else if (arg == "--language") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.language = *v;
        } else if (arg == "--sdk") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.sdkFile = *v;
        } else if (arg == "--log") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.logFile = *v;
        } else if (arg == "--safe-area") {
            if (!(v = value(i, arg))) return std::nullopt;
            o.safeArea = *v;
        } else if (arg == "--screen") {
            if (!(v = value(i, arg))) return std::nullopt;
            auto size = Device::ParseScreenSize(*v);
            // A frame buffer past this is no screen the app is made for, and would take gigabytes.
            if (!size || size->first < MIN_SCREEN_SIDE || size->second < MIN_SCREEN_SIDE ||
                size->first > MAX_SCREEN_SIDE || size->second > MAX_SCREEN_SIDE) {
                error = "--screen takes WxH, each side " + std::to_string(MIN_SCREEN_SIDE) + " to " +
                        std::to_string(MAX_SCREEN_SIDE) + " pixels, e.g. 1280x720 (got " + *v + ")";
                return std::nullopt;
            }
            o.screenWidth = size->first;
            o.screenHeight = size->second;
        } else if (arg == "--help" || arg == "-h") {
            // Not a real failure: Main compares `error` with this exact word and prints the usage
            // with exit code 0.
            error = "help";
            return std::nullopt;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Tests whether each option was given, not its value, so "--frames 0 --seconds 1" is refused
    // too.
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    return o;
}

// The order matters: the data and persistent paths are set before anything is read from them, and
// the hooks run once settings and preferences are loaded but before the first scene is requested.
// Bad region, language or safe-area values are only warned about; the return value tells solely
// whether the build list loaded.
bool AppHost::Boot(const AppOptions& options) {
    Current() = options;
    if (!options.logFile.empty()) Log::SetFile(options.logFile);
    std::string dataDir = FindDataDir(options, nullptr);
    Application::SetDataPath(dataDir);
    Application::Load(dataDir);
    if (!options.persistentDir.empty()) Application::SetPersistentDataPath(options.persistentDir);
    std::error_code ec;
    std::filesystem::create_directories(Application::persistentDataPath(), ec);
    if (!options.region.empty() && !Device::SetRegion(options.region)) Log::Warning("Ignoring bad --region " + options.region);
    if (!options.language.empty() && !Device::SetLanguage(options.language)) {
        Log::Warning("Ignoring bad --language " + options.language);
    }
    Device::SetScreen(options.screenWidth, options.screenHeight);
    if (!options.safeArea.empty()) {
        if (auto area = Device::ParseSafeArea(options.safeArea)) Device::SetSafeArea(*area);
        else Log::Warning("Ignoring bad --safe-area " + options.safeArea);
    }
    Device::SetOffline(options.offline);
    WebRequest::SetOffline(options.offline);
    // Headless runs and --mute use the null device, whose time follows the game clock.
    AudioDevice::Open(options.mute || options.headless);
    // Seeds only when --seed was given; 0 is a valid seed.
    if (options.seed) Random::InitState(*options.seed);
    UrlOpener::SetEnabled(options.openUrls);
    data::AssetLoaders::SetDataRoot(dataDir);
    data::SceneLoader::Install();
    data::LoadProjectSettings(dataDir + "/settings/project.json");
    // A failure is remembered rather than returned at once, so the remaining setup still runs and
    // only the scene load is left out.
    bool ok = data::LoadBuildList(dataDir + "/build.json");
    PlayerPrefs::Load();
    // After the device settings: the starting locale comes from the device language.
    LocalizationTables::Load(dataDir);
    for (auto& hook : BootHooks()) hook(options);
    ScriptPlayer::SetScreenshotDirectory(options.screenshotDir);
    // Clears the verdict of an earlier Boot in the same process.
    First() = FirstScene{};
    if (ok) First().load = SceneManager::LoadSceneAsync(0);
    return ok;
}

// Returns false while the load is pending, and also when none was started. Once the load is done,
// the answer is fixed until the next Boot.
bool AppHost::FirstSceneFailed() {
    FirstScene& first = First();
    if (first.load && first.load->isDone()) {
        // Read once, on the frame the load ended: later scene changes are the app's own.
        first.failed = SceneManager::GetActiveScene().buildIndex() != 0;
        // Dropping the operation makes the check above run only once.
        first.load.reset();
    }
    return first.failed;
}

// Queues a quit and runs one zero-length frame when the loop isn't quitting yet, so the quit is
// handled while the services closed below still exist. Preferences are saved after that frame and
// so include changes made during it.
void AppHost::Shutdown() {
    if (!FrameLoop::quitting()) {
        FrameLoop::QueueQuit();
        FrameLoop::Step(0.0f);
    }
    PlayerPrefs::Save();
    WebRequest::Shutdown();
    AudioDevice::Close();
    TaskPool::Shutdown();
    // Objects and the assets statics still hold go now, while the registries they leave on
    // destruction exist; after main returns the order of static destruction is unknown.
    RoutineScheduler::Get().Reset();
    Runtime::Reset();
    Statics::ResetAll();
}

// Returns 0 for a normal end, 1 when the script or the first scene fails, and 2 when the script
// file can't be loaded.
int AppHost::RunHeadless(const AppOptions& options) {
    std::unique_ptr<ScriptPlayer> player;
    if (!options.script.empty()) {
        player = std::make_unique<ScriptPlayer>();
        std::string error;
        if (!player->LoadFile(options.script, error)) {
            std::cerr << "bakery: " << error << "\n";
            return 2;
        }
    }
    const float step = options.fixedStep;
    int status = 0;
    float scriptTime = 0.0f;
    bool limited = false;  // the run ended at --frames or --seconds
    // The limits are tested before a frame runs, so --frames 3 runs frames 0, 1 and 2, and
    // --frames 0 runs none.
    for (int frame = 0;; ++frame) {
        if (options.frames && frame >= *options.frames) {
            limited = true;
            break;
        }
        // Time is computed from the frame number instead of summed, so rounding errors don't pile
        // up. The small tolerance stops a product that lands just under the limit from adding a
        // frame: with a step of 0.25, --seconds 1 stops at frame 4, after four steps.
        if (options.seconds && float(frame) * step >= *options.seconds - 1e-6f) {
            limited = true;
            break;
        }
        // With neither a limit nor a script nothing would end the run, so it stops before the
        // first frame with status 0.
        if (!options.frames && !options.seconds && !player) break;
        if (player) {
            // The script acts before the frame it affects, and its first tick sees time 0.
            player->Tick(scriptTime);
            if (player->status() == ScriptPlayer::Status::Failed) {
                std::cerr << "bakery: " << player->failure() << "\n";
                status = 1;
                break;
            }
            // A finished script ends the run only when no limit was given; otherwise frames
            // continue to the limit. The extra step lets the script's last actions take effect.
            if (player->status() == ScriptPlayer::Status::Finished && !options.frames && !options.seconds) {
                FrameLoop::Step(step);
                break;
            }
        }
        FrameLoop::Step(step);
        scriptTime += step;
        if (FirstSceneFailed()) {
            std::cerr << "bakery: " << FIRST_SCENE_HINT << "\n";
            status = 1;
            break;
        }
        if (FrameLoop::quitting() || Application::quitRequested()) break;
    }
    // Applies only when a limit ended the loop, not a quit or a failure. The player is told which
    // limit it was, such as "--frames 300", and decides whether being cut short counts as failure.
    if (player && limited && status == 0) {
        std::ostringstream limit;
        if (options.frames)
            limit << "--frames " << *options.frames;
        else
            limit << "--seconds " << *options.seconds;
        player->CutShort(limit.str());
        if (player->status() == ScriptPlayer::Status::Failed) {
            std::cerr << "bakery: " << player->failure() << "\n";
            status = 1;
        }
    }
    return status;
}

// Exit codes: 0 for success or help, 2 for bad options or an unwritable log file, 1 for no display
// or a failed boot, otherwise the status of the run.
int AppHost::Main(int argc, char** argv) {
    std::string error;
    auto options = Parse(argc, argv, error);
    if (!options) {
        if (error == "help") {
            std::cout << Usage();
            return 0;
        }
        std::cerr << "bakery: " << error << "\n" << Usage();
        return 2;
    }
    if (!options->headless) {
        // Either variable being set and non-empty is enough. This comes before Boot, so nothing
        // needs shutting down on this return.
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            std::cerr << "bakery: no display found; run with --headless to play without a window.\n";
            return 1;
        }
    }
    // Opened here as well as in Boot because here a failure can still end the program; Boot
    // ignores the result.
    if (!options->logFile.empty() && !Log::SetFile(options->logFile)) {
        std::cerr << "bakery: cannot write the log file " << options->logFile << "\n";
        return 2;
    }
    if (!Boot(*options)) {
        Log::Error("The app has no build list; nothing to show.");
        std::cerr << "bakery: " << FIRST_SCENE_HINT << "\n";
        // A failed Boot has still opened the audio device and loaded preferences, so it needs the
        // same shutdown as a full run.
        Shutdown();
        return 1;
    }
    int status;
    if (!options->headless && WindowFrontEnd()) {
        status = WindowFrontEnd()(*options);
    } else {
        if (!options->headless) Log::Warning("This build has no window front end; running headless.");
        status = RunHeadless(*options);
    }
    Shutdown();
    return status;
}

}  // namespace engine
