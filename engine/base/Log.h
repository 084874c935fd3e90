#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Info, Warning, Error };

// The engine's one log. Lines go to every sink; the default sink writes standard error,
// each line prefixed by the frame time in seconds. Thread-safe: workers may log.
class Log {
public:
    using Sink = std::function<void(LogType type, const std::string& message)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Adds a sink called for every later line, on the thread that logs; returns its id.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Standard error output on or off (tests capture instead).
    static void SetStderrEnabled(bool enabled);
    // Also append every line to this file (empty path: stop). False, with no file kept, when it
    // cannot be opened for writing.
    static bool SetFile(const std::string& path);
    // The text before each line: the frame time, e.g. "[12.345] ".
    static std::string Prefix();
};

}  // namespace engine
