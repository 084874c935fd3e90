#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The `bakery` command line.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<float> seconds;
    std::string script;
    std::string screenshotDir = ".";
    std::string dataDir;
    std::string persistentDir;
    std::optional<unsigned> seed;
    std::string region;
    std::string language;
    bool offline = false;
    bool mute = false;
    std::string sdkFile;
    std::string logFile;
    bool openUrls = false;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool fullscreen = false;
    std::string safeArea;
    float fixedStep = 1.0f / 60.0f;  // headless seconds per frame
};

// Boots the engine from options and runs the frame loop headless or in a window.
class AppHost {
public:
    // --screen bounds, pixels per side.
    static constexpr int MIN_SCREEN_SIDE = 64;
    static constexpr int MAX_SCREEN_SIDE = 8192;

    // Parses argv; on a bad option returns nullopt with `error` set (and prints usage).
    static std::optional<AppOptions> Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
    // Sets up paths, settings, preferences and the build list, then requests build index 0.
    static bool Boot(const AppOptions& options);
    // Runs until the frame or time limit, the end of the script, or a quit. Returns the exit status.
    static int RunHeadless(const AppOptions& options);
    // The whole program: parse, boot, run. The window front end is used when one is installed.
    static int Main(int argc, char** argv);
    static const AppOptions& options();

    // Modules that need the options at boot (audio device, SDK scripts) register here.
    static void AddBootHook(std::function<void(const AppOptions&)> hook);
    // The window front end, installed by the window module; returns the exit status.
    static void SetWindowFrontEnd(std::function<int(const AppOptions&)> frontEnd);
    // Shuts the run down cleanly: quit events, preference save, worker threads.
    static void Shutdown();

    // True once the first scene's load, requested by Boot, has ended without that scene being
    // active (a missing or malformed file, a missing asset); the loader has logged why. The front
    // ends ask after each frame and then exit with status 1 and FIRST_SCENE_HINT.
    static bool FirstSceneFailed();
    static constexpr const char* FIRST_SCENE_HINT =
        "the first scene could not be loaded (see the errors above); --data should name the build's "
        "assembled data folder (build/<preset>/data, which holds the generated art)";
};

}  // namespace engine
