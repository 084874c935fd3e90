/*
 * Keeps three tables (defaults, fetched but pending, active) in one mutex-guarded state, and
 * parses the text values read from them. A fetch settles its outcome when called, but fills the
 * pending table only when its delayed task ends. ActivateAsync then moves that table into the
 * active one, which GetValue prefers to the defaults. So a fetched value is seen only after both
 * tasks have ended, in that order.
 */
#include "sdk/appservices/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Device.h"
#include "sdk/common/SdkScript.h"
#include "sdk/common/SdkTasks.h"

namespace sdk::appservices {
namespace {

using Clock = std::chrono::system_clock;
using Table = std::vector<std::pair<std::string, std::string>>;

struct State {
    std::mutex mutex;
    Table defaults;
    Table active;
    std::optional<Table> pending;  // fetched, not yet activated
    ConfigInfo info;
    // Empty until a fetch succeeds, which info.fetchTime cannot express: its default is an
    // ordinary time point.
    std::optional<Clock::time_point> lastSuccess;
};

State& S() {
    static State state;
    return state;
}

// The result points into `table`, so it may be used only while the caller holds the mutex. With
// duplicate keys the first wins.
const std::string* Lookup(const Table& table, const std::string& key) {
    for (auto& [k, v] : table) {
        if (k == key) return &v;
    }
    return nullptr;
}

}  // namespace

ENGINE_STATICS_RESET(RemoteConfig) {
    RemoteConfig::Reset();
}

std::string ConfigInfo::FormatTime(Clock::time_point time) {
    std::time_t seconds = Clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the caller's own buffer, so worker threads can format times at once.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

long long ConfigValue::LongValue() const {
    char* end = nullptr;
    long long value = std::strtoll(text_.c_str(), &end, 10);
    // The whole text must be consumed: "12" gives 12, but "12abc" and "3.5" give 0. Empty text
    // needs its own test, because `end` then points at the terminator as it does after a full
    // parse.
    return end && *end == '\0' && !text_.empty() ? value : 0;
}

double ConfigValue::DoubleValue() const {
    char* end = nullptr;
    double value = std::strtod(text_.c_str(), &end);
    return end && *end == '\0' && !text_.empty() ? value : 0.0;
}

bool ConfigValue::BooleanValue() const {
    std::string lower;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char c : text_) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

void RemoteConfig::Reset() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    s.defaults.clear();
    s.active.clear();
    s.pending.reset();
    s.info = ConfigInfo();
    s.lastSuccess.reset();
}

engine::WorkerTask<void> RemoteConfig::SetDefaultsAsync(Table defaults) {
    return common::SdkTasks::After<void>(0.0f, [defaults = std::move(defaults)] {
        std::lock_guard lock(S().mutex);
        S().defaults = defaults;
    });
}

engine::WorkerTask<void> RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    using common::SdkScript;
    const std::string base = "appservices.remoteConfig.";
    common::ScriptedCall call = SdkScript::Call(base + "fetch", "The fetch failed.");
    Table values = SdkScript::StringMap(base + "values");
    double interval = SdkScript::Number(base + "minimumFetchInterval", 0.0);
    double throttleSeconds = SdkScript::Number(base + "throttleSeconds", 3600.0);
    engine::Log::Info("Remote config: fetching.");

    Clock::time_point now = Clock::now();
    std::string result = call.result;
    std::optional<Clock::time_point> throttledUntil;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        // With an expiration of 12 hours and a success 3 hours ago, the task ends at once and the
        // status stays as it was. An expiration of zero skips this test.
        if (s.lastSuccess && cacheExpiration.count() > 0 && now - *s.lastSuccess < cacheExpiration) {
            // Served from the cache: nothing new is pending.
            return common::SdkTasks::After<void>(0.0f, [] {});
        }
        // The minimum interval overrides whatever the script answered: with 60 seconds and a
        // success 20 seconds ago, the fetch is throttled for 40 more.
        if (s.lastSuccess && interval > 0.0) {
            auto end = *s.lastSuccess +
                       std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            if (now < end) {
                result = "throttled";
                throttledUntil = end;
            }
        }
        // Fills in an end only where the interval set none, so every "throttled" result has one;
        // the task below dereferences it unchecked.
        if (result == "throttled" && !throttledUntil) {
            throttledUntil = now + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(throttleSeconds));
        }
        if (result != "success" && result != "failure" && result != "throttled" && result != "canceled" &&
            result != "never") {
            engine::Log::Error("Remote config: unknown fetch result \"" + result + "\"; the fetch succeeds.");
            result = "success";
        }
        // Comes after the unknown-result fallback, so that an unknown result also fails offline.
        // Other scripted results stay as they are.
        if (result == "success" && engine::Device::IsOffline()) {
            result = "failure";
            call.error = "Network error: no connection.";
        }
        s.info.lastFetchStatus = LastFetchStatus::Pending;
    }
    if (result == "never") return common::SdkTasks::Never<void>();

    std::string error = call.error;
    // Throttling is decided by the server without delay.
    float delay = result == "throttled" ? 0.0f : call.delay;
    // Everything is captured by value, since the task outlives this call. A fetch that does not
    // succeed leaves the pending and active tables alone, so an earlier pending set can still be
    // activated; a success keeps the last failure's reason.
    return common::SdkTasks::After<void>(delay, [result, error, values, throttledUntil] {
        State& s = S();
        std::unique_lock lock(s.mutex);
        if (result == "success") {
            Clock::time_point done = Clock::now();
            s.pending = values;
            s.lastSuccess = done;
            s.info.lastFetchStatus = LastFetchStatus::Success;
            s.info.fetchTime = done;
            return;
        }
        s.info.lastFetchStatus = LastFetchStatus::Failure;
        if (result == "throttled") {
            s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
            s.info.throttledEndTime = *throttledUntil;
            lock.unlock();
            throw engine::Error("Fetch throttled until " + ConfigInfo::FormatTime(*throttledUntil) + ".");
        }
        s.info.lastFetchFailureReason = FetchFailureReason::Error;
        lock.unlock();
        // A cancellation is recorded as Failure with reason Error; only the exception type tells
        // it apart.
        if (result == "canceled") throw engine::OperationCanceledError("The fetch was canceled.");
        throw engine::Error(error);
    });
}

engine::WorkerTask<bool> RemoteConfig::ActivateAsync() {
    return common::SdkTasks::After<bool>(0.0f, [] {
        std::lock_guard lock(S().mutex);
        State& s = S();
        // An empty fetched table still counts as pending, and activating it empties the active
        // set.
        if (!s.pending) return false;
        // The active set is replaced, not merged: a key absent from the new values falls back to
        // its default. The reset is needed because a moved-from optional still holds a value, and
        // a second call would activate it.
        s.active = std::move(*s.pending);
        s.pending.reset();
        return true;
    });
}

ConfigInfo RemoteConfig::Info() {
    std::lock_guard lock(S().mutex);
    return S().info;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) {
    std::lock_guard lock(S().mutex);
    // The text is copied while the lock is held. An active value wins even when its text is empty.
    if (auto* value = Lookup(S().active, key)) return ConfigValue(*value, ValueSource::RemoteValue);
    if (auto* value = Lookup(S().defaults, key)) return ConfigValue(*value, ValueSource::DefaultValue);
    return ConfigValue();
}

std::vector<std::string> RemoteConfig::Keys() {
    std::lock_guard lock(S().mutex);
    std::vector<std::string> keys;
    for (auto& [k, v] : S().defaults) keys.push_back(k);
    // Defaults a, b and active b, c give a, b, c.
    for (auto& [k, v] : S().active) {
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
}

}  // namespace sdk::appservices
