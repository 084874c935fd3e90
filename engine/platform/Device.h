#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Rect.h"
#include "engine/platform/Application.h"

namespace engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A local calendar date and wall-clock time.
struct DeviceDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    DayOfWeek dayOfWeek = DayOfWeek::Thursday;

    // Fills dayOfWeek from the date (a proleptic Gregorian calendar).
    static DeviceDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                    int second = 0);
    friend bool operator==(const DeviceDateTime&, const DeviceDateTime&) = default;
};

// What the machine says about itself (read once, then cached).
struct SystemInfo {
    std::string deviceModel;
    std::string operatingSystem;
    std::string processorType;
    int processorCount = 1;
    int systemMemorySize = 0;  // megabytes
};

// A locale such as "tr_TR.UTF-8" split into its language ("tr") and region ("TR").
struct LocaleParts {
    std::string language;
    std::string region;  // empty when the locale names none
};

// The device the app runs on: region, language, screen, hardware, network and clock. The host
// feeds it from --region, --language, --screen, --safe-area and --offline; without them region and
// language come from the locale (LC_ALL, then LC_MESSAGES, then LANG). Thread-safe.
class Device {
public:
    // Two-letter country code, upper case ("TR"); "US" when neither --region nor the locale says.
    static std::string region();
    // Accepts two letters in any case; anything else is logged and ignored. Returns whether it took.
    static bool SetRegion(std::string_view code);
    // Two-letter language code, lower case ("tr"); "en" when neither --language nor the locale says.
    static std::string language();
    static bool SetLanguage(std::string_view code);
    // "xx", "xx_YY", "xx-YY", with an optional ".codeset" and "@modifier"; nullopt for "C", "POSIX"
    // and anything without a two-letter language.
    static std::optional<LocaleParts> ParseLocale(std::string_view locale);

    // Sets Screen::width and height (pixels) and, unless a safe area was set, the full-screen safe area.
    static void SetScreen(int width, int height);
    // Sets Screen::safeArea (screen pixels, origin bottom-left), clamped to the screen.
    static void SetSafeArea(const Rect& area);
    // "1280x720" -> {1280, 720}; nullopt (logged) for anything else or a non-positive size.
    static std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text);
    // "x,y,w,h" in pixels; nullopt (logged) when malformed or negative.
    static std::optional<Rect> ParseSafeArea(std::string_view text);

    static const SystemInfo& systemInfo();
    static std::string deviceModel() { return systemInfo().deviceModel; }
    static std::string operatingSystem() { return systemInfo().operatingSystem; }
    static std::string processorType() { return systemInfo().processorType; }
    static int systemMemorySize() { return systemInfo().systemMemorySize; }

    // Offline mode (--offline): no reachability, and the web layer fails every request.
    static void SetOffline(bool offline);
    static bool IsOffline();
    static NetworkReachability internetReachability();

    // The local date and time, or the pinned one in tests.
    static DeviceDateTime Now();

    struct testing {
        // Now() returns `time` until UnpinClock (or a statics reset).
        static void PinClock(const DeviceDateTime& time);
        static void UnpinClock();
    };

    // Forgets overrides, offline mode and the pinned clock (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace engine
