/*
 * Builds one line per message from the time prefix, a severity label and the text, and writes it
 * to standard error and the optional file; the sinks then get the bare text and the type. One
 * mutex guards the sinks, the standard error switch and the file, which are shared by all threads.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "engine/base/Time.h"

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    // Ids count up and are not reused, so a stale id cannot remove a later sink.
    int nextId = 1;
    bool stderrEnabled = true;
    std::unique_ptr<std::ofstream> file;
};
// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
const char* Label(LogType type) {
    switch (type) {
        case LogType::Warning: return "warning: ";
        case LogType::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

std::string Log::Prefix() {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%.3f] ", Time::time);
    return buffer;
}

void Log::Info(std::string_view message) { Write(LogType::Info, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }

void Log::Write(LogType type, std::string_view message) {
    std::string text(message);
    std::map<int, Sink> sinks;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        std::string line = Prefix() + Label(type) + text + "\n";
        if (state.stderrEnabled) std::fputs(line.c_str(), stderr);
        if (state.file) {
            *state.file << line;
            // Flushed per line, so lines already logged are not lost in the stream's buffer if the
            // process crashes.
            state.file->flush();
        }
        // Because this is a copy, a sink removed by another thread during delivery may still
        // receive this message.
        sinks = state.sinks;
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& [id, sink] : sinks) sink(type, text);
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

bool Log::SetFile(const std::string& path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The old file is closed before the new one is tried, so a failed open ends file logging.
    state.file.reset();
    if (path.empty()) return true;
    state.file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (*state.file) return true;
    state.file.reset();
    return false;
}

}  // namespace engine
