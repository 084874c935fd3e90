#pragma once
#include <string>

#include "engine/platform/SystemLanguage.h"

namespace engine {

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    LinuxPlayer,
    LinuxEditor,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    WebGLPlayer,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class ThreadPriority { Low, BelowNormal, Normal, High };

// Application paths and settings. The host sets the paths from the command line and calls Load
// once at start-up; the plain fields are main-thread values, the path getters are thread-safe.
class Application {
public:
    // Where the app keeps what it writes (preferences, analytics): the --persistent folder, else
    // $XDG_DATA_HOME/<identifier>, else ~/.local/share/<identifier>. May not exist yet.
    static std::string persistentDataPath();
    // Overrides the default; an empty path restores it.
    static void SetPersistentDataPath(const std::string& path);
    // The bundled data folder (--data): "data" beside the executable when that exists, else
    // "data" in the working folder.
    static std::string dataPath();
    static void SetDataPath(const std::string& path);
    // dataPath + "/streaming": read-only content shipped as plain files.
    static std::string streamingAssetsPath();
    // dataPath + "/resources": built-in resources.
    static std::string resourcesPath();

    static inline std::string productName = "Bakery";
    static inline std::string version = "1.0";
    // Also the persistent folder's name, so it is always one plain folder name.
    static inline std::string identifier = "bakery";
    static inline std::string companyName = "";
    // Frames per second the window front end caps at; -1 means the platform default.
    static inline int targetFrameRate = -1;
    static inline bool runInBackground = false;
    // The product targets phones, so it reports Android unless app.json says otherwise.
    static inline RuntimePlatform platform = RuntimePlatform::Android;
    static inline bool isEditor = false;
    static inline ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;

    // From the device language (Device::language()).
    static SystemLanguage systemLanguage();
    // NotReachable in offline mode, else the local network.
    static NetworkReachability internetReachability();

    // Asks the host to end the run after this frame; the host polls quitRequested().
    static void Quit();
    static bool quitRequested();
    // Hands the URL to the UrlOpener (logged and recorded; opened only with --open-urls).
    static void OpenURL(const std::string& url);

    // Sets dataPath to `dataDir` and reads <dataDir>/settings/app.json: "productName",
    // "identifier", "version", "companyName", "platform" (a RuntimePlatform name). A missing or
    // broken file, or a bad value, is logged as an error and leaves the defaults. Returns whether
    // the file was read without error.
    static bool Load(const std::string& dataDir);

    // "Android" <-> RuntimePlatform::Android; false for an unknown name.
    static bool ParsePlatform(const std::string& name, RuntimePlatform& platform);
    static std::string PlatformName(RuntimePlatform platform);
};

}  // namespace engine
