/*
 * Answers questions about the machine from three layers: values the host has set, then the
 * environment or operating system, then fixed fallbacks. Setters check and normalise codes before
 * storing them behind one mutex, and the getters for stored values copy them out under that mutex.
 * The screen size and safe area live in Screen instead; the guarded state records just whether a
 * safe area was chosen. Call SetScreen before SetSafeArea, which clamps to the size in force at
 * that moment. Hardware facts are read on first use and outlive Reset.
 */
#include "engine/platform/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {
constexpr const char* FALLBACK_LANGUAGE = "en";
constexpr const char* FALLBACK_REGION = "US";

// Empty override strings and an empty pinnedClock mean "not set"; the setters reject an empty
// code, so the two cannot be confused. Hold the mutex for every access.
struct DeviceState {
    std::mutex mutex;
    std::string regionOverride;
    std::string languageOverride;
    bool safeAreaSet = false;
    bool offline = false;
    std::optional<DeviceDateTime> pinnedClock;
};
DeviceState& State() {
    static DeviceState state;
    return state;
}

// The casts matter because isalpha is undefined for negative values, which a signed char holds for
// bytes above 127.
bool IsTwoLetters(std::string_view text) {
    return text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
           std::isalpha(static_cast<unsigned char>(text[1]));
}

std::string Cased(std::string_view text, bool upper) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return out;
}

// The locale that governs messages, by POSIX precedence.
std::optional<LocaleParts> EnvironmentLocale() {
    // The first variable that is set and not empty decides, even when it parses to nothing: with
    // LC_ALL=C and LANG=tr_TR the result is nullopt, and callers use their fallbacks instead of
    // reading LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return Device::ParseLocale(value);
    }
    return std::nullopt;
}

std::string Trim(std::string text) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The value after "key:" on the first line starting with `key` in a /proc-style file.
std::string FieldOf(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // This is a prefix test, so a key must be long enough to tell fields apart: "model" would
        // also match a "model name" line.
        if (line.rfind(key, 0) != 0) continue;
        auto colon = line.find(':');
        if (colon != std::string::npos) return Trim(line.substr(colon + 1));
    }
    return "";
}

SystemInfo ReadSystemInfo() {
    SystemInfo info;
    utsname names{};
    bool haveNames = ::uname(&names) == 0;
    std::string machine = haveNames ? names.machine : "unknown";

    std::string vendor = Trim(Files::ReadAllText("/sys/devices/virtual/dmi/id/sys_vendor").value_or(""));
    std::string product = Trim(Files::ReadAllText("/sys/devices/virtual/dmi/id/product_name").value_or(""));
    // The outer Trim drops the joining space when vendor or product is empty, and leaves nothing
    // when both are, which selects the generic name below.
    info.deviceModel = Trim(vendor + " " + product);
    if (info.deviceModel.empty()) info.deviceModel = "Linux PC (" + machine + ")";

    info.operatingSystem = haveNames ? std::string(names.sysname) + " " + names.release : "Linux";
    std::string release = FieldOf(Files::ReadAllText("/etc/os-release").value_or(""), "PRETTY_NAME");
    release.erase(std::remove(release.begin(), release.end(), '"'), release.end());
    if (!release.empty()) info.operatingSystem += " (" + release + ")";

    info.processorType = FieldOf(Files::ReadAllText("/proc/cpuinfo").value_or(""), "model name");
    if (info.processorType.empty()) info.processorType = machine;
    // hardware_concurrency may return 0 when the count is unknown.
    info.processorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    // "MemTotal:       16336412 kB"
    std::string total = FieldOf(Files::ReadAllText("/proc/meminfo").value_or(""), "MemTotal");
    long long kilobytes = 0;
    // Parsing stops at the space before "kB", so the sample line gives 16336412, and dividing by
    // 1024 gives 15953 megabytes. A missing field leaves the size at 0.
    std::from_chars(total.data(), total.data() + total.size(), kilobytes);
    info.systemMemorySize = static_cast<int>(kilobytes / 1024);
    return info;
}

std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to fill the text: " 12 " gives 12, while "12px" stops early and an over-large
    // value reports an error, so both give nullopt.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

ENGINE_STATICS_RESET(Device) {
    Device::Reset();
}

DeviceDateTime DeviceDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // The fields are stored as given and just the weekday is computed, so the caller must pass a
    // real date.
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // c_encoding counts from Sunday = 0, the same order as DayOfWeek: 1970-01-01 is a Thursday and
    // encodes as 4.
    weekday weekDay{sys_days(date)};
    return DeviceDateTime{
        year, month, day, hour, minute, second, static_cast<DayOfWeek>(weekDay.c_encoding())};
}

std::optional<LocaleParts> Device::ParseLocale(std::string_view locale) {
    // The codeset and modifier go first, so that "C.UTF-8" is recognised as "C" below and
    // "tr_TR.UTF-8" becomes "tr_TR". Without either mark the search gives npos and substr keeps
    // the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return std::nullopt;
    auto separator = locale.find_first_of("_-");
    std::string_view language = locale.substr(0, separator);
    if (!IsTwoLetters(language)) return std::nullopt;
    LocaleParts parts{Cased(language, false), ""};
    if (separator != std::string_view::npos) {
        std::string_view region = locale.substr(separator + 1);
        // A region that is not two letters is dropped but the language stands: "zh_Hant" gives
        // "zh" with an empty region.
        if (IsTwoLetters(region)) parts.region = Cased(region, true);
    }
    return parts;
}

std::string Device::region() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.regionOverride.empty()) return state.regionOverride;
    }
    auto locale = EnvironmentLocale();
    // A locale without a region, such as LANG=tr, ends here as "US" even though language() reports
    // "tr".
    return locale && !locale->region.empty() ? locale->region : FALLBACK_REGION;
}

bool Device::SetRegion(std::string_view code) {
    if (!IsTwoLetters(code)) {
        Log::Warning("Ignoring region \"" + std::string(code) + "\": expected a two-letter country code");
        return false;
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.regionOverride = Cased(code, true);
    return true;
}

std::string Device::language() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.languageOverride.empty()) return state.languageOverride;
    }
    auto locale = EnvironmentLocale();
    return locale ? locale->language : FALLBACK_LANGUAGE;
}

bool Device::SetLanguage(std::string_view code) {
    if (!IsTwoLetters(code)) {
        Log::Warning("Ignoring language \"" + std::string(code) + "\": expected a two-letter language code");
        return false;
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.languageOverride = Cased(code, false);
    return true;
}

void Device::SetScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Ignoring screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // Copied out in its own scope because SetSafeArea locks the same non-recursive mutex; still
    // holding it there would deadlock.
    bool keepSafeArea;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        keepSafeArea = state.safeAreaSet;
    }
    // The new size must be stored before SetSafeArea runs, since that clamps the kept area to it.
    Screen::width = width;
    Screen::height = height;
    if (keepSafeArea)
        SetSafeArea(Screen::safeArea);
    else
        Screen::safeArea = Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

// SetScreen passes Screen::safeArea itself as `area`, so the results go into locals and are
// compared before Screen is written.
void Device::SetSafeArea(const Rect& area) {
    float screenWidth = static_cast<float>(Screen::width), screenHeight = static_cast<float>(Screen::height);
    float x = std::clamp(area.x, 0.0f, screenWidth);
    float y = std::clamp(area.y, 0.0f, screenHeight);
    // The size is limited to what is left past the clamped corner: on a 1280-wide screen, x = 1200
    // with width 200 becomes width 80.
    float w = std::clamp(area.width, 0.0f, screenWidth - x);
    float h = std::clamp(area.height, 0.0f, screenHeight - y);
    if (x != area.x || y != area.y || w != area.width || h != area.height)
        Log::Warning("Safe area clamped to the " + std::to_string(Screen::width) + "x" +
                     std::to_string(Screen::height) + " screen");
    Screen::safeArea = Rect{x, y, w, h};
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.safeAreaSet = true;
}

std::optional<std::pair<int, int>> Device::ParseScreenSize(std::string_view text) {
    // Splitting at the first x is enough: in "1280x720x2" the second half is "720x2", which
    // ParseInt rejects.
    auto cross = text.find_first_of("xX");
    if (cross != std::string_view::npos) {
        auto w = ParseInt(text.substr(0, cross));
        auto h = ParseInt(text.substr(cross + 1));
        if (w && h && *w > 0 && *h > 0) return std::pair{*w, *h};
    }
    Log::Error("Bad screen size \"" + std::string(text) +
               "\": expected WIDTHxHEIGHT in pixels, e.g. 1280x720");
    return std::nullopt;
}

std::optional<Rect> Device::ParseSafeArea(std::string_view text) {
    std::vector<int> values;
    bool ok = true;
    // Takes one piece per pass, up to the next comma. A trailing comma leaves an empty last piece,
    // which ParseInt rejects, so "0,0,1280,720," fails instead of passing as four values.
    for (std::string_view rest = text; ok;) {
        auto comma = rest.find(',');
        auto value = ParseInt(rest.substr(0, comma));
        ok = value && *value >= 0;
        if (ok) values.push_back(*value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (!ok || values.size() != 4) {
        Log::Error("Bad safe area \"" + std::string(text) + "\": expected x,y,w,h in pixels");
        return std::nullopt;
    }
    return Rect{static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
                static_cast<float>(values[3])};
}

const SystemInfo& Device::systemInfo() {
    // A function-local static is initialised once even when several threads arrive together, and
    // the returned reference stays valid until the program exits.
    static const SystemInfo info = ReadSystemInfo();
    return info;
}

void Device::SetOffline(bool offline) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.offline = offline;
}

bool Device::IsOffline() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.offline;
}

NetworkReachability Device::internetReachability() {
    return IsOffline() ? NetworkReachability::NotReachable
                       : NetworkReachability::ReachableViaLocalAreaNetwork;
}

DeviceDateTime Device::Now() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.pinnedClock) return *state.pinnedClock;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, hence the adjustments; tm_wday starts at Sunday
    // = 0, like DayOfWeek.
    return DeviceDateTime{local.tm_year + 1900,
                          local.tm_mon + 1,
                          local.tm_mday,
                          local.tm_hour,
                          local.tm_min,
                          local.tm_sec,
                          static_cast<DayOfWeek>(local.tm_wday)};
}

// The pinned time does not advance and its dayOfWeek is not recomputed, so build it with FromCivil
// when the weekday matters.
void Device::testing::PinClock(const DeviceDateTime& time) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.pinnedClock = time;
}

void Device::testing::UnpinClock() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.pinnedClock.reset();
}

// Screen keeps its values here; because safeAreaSet is cleared, the next SetScreen call brings
// back the full-screen safe area.
void Device::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.regionOverride.clear();
    state.languageOverride.clear();
    state.safeAreaSet = false;
    state.offline = false;
    state.pinnedClock.reset();
}

}  // namespace engine
