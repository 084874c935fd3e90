/*
 * Records the links the app wants to open and, when enabled, starts an opener process for each
 * permitted one. Open logs and records the URL, then checks scheme, switch and content before it
 * spawns a child. Child process ids stay in the shared state until a later Open or WaitForOpeners
 * collects them. One mutex guards that state.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

extern char** environ;

namespace engine {
namespace {
constexpr const char* DEFAULT_OPENER = "xdg-open";

struct OpenerState {
    std::mutex mutex;
    std::vector<std::string> opened;
    std::vector<pid_t> children;
    bool enabled = false;
    std::string program = DEFAULT_OPENER;
};
OpenerState& State() {
    static OpenerState state;
    return state;
}

// Collects openers that have already exited so none lingers as a zombie. Caller holds the lock.
void ReapFinished(OpenerState& state) {
    std::erase_if(state.children, [](pid_t pid) {
        int status = 0;
        pid_t result = ::waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while the child still runs, which keeps it listed; ECHILD means it was
        // already collected elsewhere.
        return result == pid || (result < 0 && errno == ECHILD);
    });
}
}  // namespace

ENGINE_STATICS_RESET(UrlOpener) {
    UrlOpener::Reset();
}

bool UrlOpener::IsAllowedScheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "mailto") return colon + 1 < url.size();
    // A web URL needs its "//" and a host after it.
    if (scheme == "http" || scheme == "https")
        return url.compare(colon + 1, 2, "//") == 0 && colon + 3 < url.size();
    return false;
}

bool UrlOpener::Open(const std::string& url) {
    Log::Info("Opening URL: " + url);
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Recorded before the checks, so refused and disabled links appear in OpenedUrls too.
    state.opened.push_back(url);
    ReapFinished(state);
    if (!IsAllowedScheme(url)) {
        Log::Warning("Refusing to open URL \"" + url +
                     "\": only http, https and mailto links may leave the app");
        return false;
    }
    if (!state.enabled) return false;
    // The child receives a C string, which would end at the first NUL and so differ from the URL
    // checked above.
    if (url.find('\0') != std::string::npos) return false;

    // argv is built by hand: the URL is one argument whatever characters it holds.
    std::string program = state.program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno.
    int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("Could not open URL " + url + " with " + program + ": " + std::strerror(error));
        return false;
    }
    state.children.push_back(pid);
    return true;
}

std::vector<std::string> UrlOpener::OpenedUrls() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.opened;
}

void UrlOpener::SetEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.enabled = enabled;
}

bool UrlOpener::IsEnabled() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.enabled;
}

void UrlOpener::SetOpenerPath(const std::string& program) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.program = program.empty() ? DEFAULT_OPENER : program;
}

void UrlOpener::WaitForOpeners() {
    std::vector<pid_t> children;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // Taken out under the lock but waited for without it, so a slow opener does not block Open
        // on another thread.
        children.swap(state.children);
    }
    for (pid_t pid : children) {
        int status = 0;
        // A signal can interrupt the wait; other errors end the loop.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void UrlOpener::Reset() {
    // Has to come before the lock: WaitForOpeners takes the same mutex, which is not recursive.
    WaitForOpeners();
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.opened.clear();
    state.enabled = false;
    state.program = DEFAULT_OPENER;
}

}  // namespace engine
