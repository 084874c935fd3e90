/*
 * Scope-bound helpers for the platform tests: a temporary folder, a log recorder and an
 * environment override. Each makes its change in the constructor and undoes it in the destructor,
 * so a test that stops early still cleans up.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer. On success
        // the pattern itself holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "bakery-platform-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // must not escape a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Collects log lines while alive (and keeps them off standard error).
class LogCapture {
public:
    LogCapture() {
        Log::SetStderrEnabled(false);
        // The sink keeps a pointer to this object, so it must be removed before the members go
        // away. The mutex covers lines logged from other threads.
        sink_ = Log::AddSink([this](LogType type, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({type, text});
        });
    }
    ~LogCapture() {
        Log::RemoveSink(sink_);
        Log::SetStderrEnabled(true);
    }

    // The default empty part is found in any text, so leaving it out counts by type alone.
    int Count(LogType type, const std::string& part = "") const {
        std::lock_guard lock(mutex_);
        int count = 0;
        for (auto& line : lines_)
            if (line.type == type && line.text.find(part) != std::string::npos) ++count;
        return count;
    }
    bool Contains(const std::string& part) const {
        std::lock_guard lock(mutex_);
        for (auto& line : lines_)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    struct Line {
        LogType type;
        std::string text;
    };
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int sink_ = 0;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied first, because setenv or unsetenv may invalidate the pointer
        // that getenv returned. An empty optional means the variable was unset, which differs from
        // being set to an empty string.
        if (const char* old = ::getenv(name)) old_ = std::string(old);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace engine::test
