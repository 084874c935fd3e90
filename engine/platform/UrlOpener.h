#pragma once
#include <string>
#include <vector>

namespace engine {

// Opens links (store pages, mail to the parents' address, policies) outside the app. Every URL is
// logged as "Opening URL: <url>" and recorded; only when enabled (--open-urls) is an http, https or
// mailto URL handed to the desktop's opener as one argument of a spawned process, never through a
// shell. Thread-safe.
class UrlOpener {
public:
    // Returns whether an opener process was started.
    static bool Open(const std::string& url);

    // Every URL asked for so far, in order, whether or not it was opened.
    static std::vector<std::string> OpenedUrls();

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // The program started for each URL, looked up on PATH when it has no '/' ("xdg-open").
    static void SetOpenerPath(const std::string& program);
    // The schemes that may leave the app: http, https, mailto (any case).
    static bool IsAllowedScheme(const std::string& url);

    // Waits for the opener processes started so far to exit (tests; the host at exit).
    static void WaitForOpeners();
    // Forgets the record and the settings (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace engine
