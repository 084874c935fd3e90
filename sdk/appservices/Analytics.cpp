/*
 * Records analytics events as lines of JSON in a file under the persistent data folder. LogEvent
 * builds the complete line first, then takes the mutex, checks the collection switch and appends
 * through AppendWhole. That one mutex guards both the switch and the file, so events logged from
 * several threads are written one after another.
 */
#include "sdk/appservices/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace sdk::appservices {
namespace {

struct State {
    std::mutex mutex;
    bool enabled = true;
};

State& S() {
    static State state;
    return state;
}

// Appends `line` in one write; a short write is cut back off, so the file never holds half a line.
bool AppendWhole(const std::string& path, const std::string& line) {
    // O_APPEND places each write at the current end of the file, so earlier records are not
    // overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("Analytics: cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    struct stat before {};
    ::fstat(fd, &before);
    // The line goes out in a single call, newline included, and the returned count tells whether
    // all of it was written.
    ssize_t written = ::write(fd, line.data(), line.size());
    bool ok = written == ssize_t(line.size());
    if (!ok) {
        engine::Log::Error("Analytics: could not record an event in " + path + ": " +
                           (written < 0 ? std::strerror(errno) : "short write"));
        if (written > 0 && ::ftruncate(fd, before.st_size) != 0) {
            engine::Log::Error("Analytics: " + path + " may end with a partial line.");
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

ENGINE_STATICS_RESET(Analytics) {
    Analytics::Reset();
}

void Analytics::Reset() {
    std::lock_guard lock(S().mutex);
    S().enabled = true;
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        std::lock_guard lock(S().mutex);
        S().enabled = enabled;
    }
    engine::Log::Info(std::string("Analytics: collection ") + (enabled ? "enabled." : "disabled."));
}

bool Analytics::analyticsCollectionEnabled() {
    std::lock_guard lock(S().mutex);
    return S().enabled;
}

std::string Analytics::RecordPath() {
    return engine::Application::persistentDataPath() + "/analytics.jsonl";
}

void Analytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (name.empty()) {
        engine::Log::Error("Analytics: an event without a name was dropped.");
        return;
    }
    // An array of pairs keeps the caller's order and also keeps two parameters with the same name,
    // which an object would not.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (auto& parameter : parameters) {
        nlohmann::ordered_json value;
        // Copies whichever type the parameter holds, so a number stays a JSON number and is not
        // turned into text.
        std::visit([&](const auto& v) { value = v; }, parameter.value());
        params.push_back(nlohmann::ordered_json::array({parameter.name(), value}));
    }
    nlohmann::ordered_json record;
    record["name"] = name;
    record["params"] = std::move(params);
    // By default dump throws on invalid UTF-8; the replace handler substitutes the bad bytes, so
    // such an event is still recorded.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::lock_guard lock(S().mutex);
    // Reads the field directly because analyticsCollectionEnabled() would lock the same
    // non-recursive mutex again.
    if (!S().enabled) return;
    engine::Log::Info("Analytics: " + name + " " +
                      record["params"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    std::string folder = engine::Application::persistentDataPath();
    if (!engine::Files::CreateDirectory(folder)) {
        engine::Log::Error("Analytics: cannot create " + folder + "; the event is not recorded.");
        return;
    }
    AppendWhole(RecordPath(), line);
}

}  // namespace sdk::appservices
