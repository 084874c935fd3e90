/*
 * Checks which URLs are handed to the external opener program and what is recorded about them. A
 * small script takes the opener's place and writes its arguments to a file, so a test can compare
 * exactly what arrived. The opener is a separate process, so WaitForOpeners has to come before
 * that file is read. The enabled switch, the opener path and the record are static and are reset
 * around each test.
 */
#include "engine/platform/UrlOpener.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using test::LogCapture;
using test::TempDir;

// A stand-in opener that appends each argument it gets as one line.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::Reset();
        // The quoted "$@" keeps an argument with blanks in one piece, so the number of lines
        // equals the number of arguments for text without line breaks.
        std::string script =
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + (dir / "args") + "'; done\n";
        ASSERT_TRUE(Files::WriteAllText(opener(), script));
        ::chmod(opener().c_str(), 0755);
        UrlOpener::SetOpenerPath(opener());
    }
    void TearDown() override { UrlOpener::Reset(); }

    std::string opener() const { return dir / "fake-opener"; }
    // No file means the opener never wrote, which reads as an empty string.
    std::string ReceivedArgs() const { return Files::ReadAllText(dir / "args").value_or(""); }

    TempDir dir;
};

TEST_F(UrlOpenerTest, EveryUrlIsLoggedAndRecordedButOnlyOpenedWhenEnabled) {
    LogCapture log;
    Application::OpenURL("https://example.com/privacy");
    // Waiting even while disabled gives a wrongly started opener time to leave its trace before
    // the check.
    UrlOpener::WaitForOpeners();
    EXPECT_TRUE(log.Contains("Opening URL: https://example.com/privacy"));
    EXPECT_EQ(ReceivedArgs(), "") << "disabled: nothing is started";

    UrlOpener::SetEnabled(true);
    EXPECT_TRUE(UrlOpener::Open("mailto:parents@example.com"));
    UrlOpener::WaitForOpeners();
    EXPECT_EQ(ReceivedArgs(), "mailto:parents@example.com\n");
    EXPECT_EQ(UrlOpener::OpenedUrls(),
              (std::vector<std::string>{"https://example.com/privacy", "mailto:parents@example.com"}));
}

TEST_F(UrlOpenerTest, AUrlReachesTheOpenerAsOneArgumentAndNeverRunsAShell) {
    UrlOpener::SetEnabled(true);
    // The file would appear if a shell interpreted any of the URLs below, since each holds a touch
    // command in a different shell syntax.
    std::string marker = dir / "pwned";
    const std::vector<std::string> urls = {
        "https://example.com/a; touch " + marker,
        "https://example.com/$(touch " + marker + ")",
        "https://example.com/`touch " + marker + "`",
        "http://example.com/a b|touch " + marker + "&&x",
    };
    for (const auto& url : urls) {
        EXPECT_TRUE(UrlOpener::Open(url)) << url;
        UrlOpener::WaitForOpeners();  // one at a time, so the lines come in order
    }
    std::string expected;
    for (const auto& url : urls) expected += url + "\n";
    EXPECT_EQ(ReceivedArgs(), expected);
    EXPECT_FALSE(Files::Exists(marker));
}

TEST_F(UrlOpenerTest, OtherSchemesAreRefusedWithAWarning) {
    UrlOpener::SetEnabled(true);
    LogCapture log;
    // Besides foreign schemes the list has text shaped like a command line option, a host without
    // a scheme, an allowed scheme with nothing after it, and the empty string.
    const std::vector<std::string> refused = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com/x",
        "intent://scan#Intent;end",
        "--help",
        "example.com",
        "https:",
        "",
    };
    for (const auto& url : refused) EXPECT_FALSE(UrlOpener::Open(url)) << url;
    UrlOpener::WaitForOpeners();
    EXPECT_EQ(ReceivedArgs(), "");
    EXPECT_EQ(log.Count(LogType::Warning, "Refusing to open URL"), static_cast<int>(refused.size()));
    EXPECT_EQ(UrlOpener::OpenedUrls().size(), refused.size()) << "refused URLs are still recorded";
    // Scheme names are compared without regard to case.
    EXPECT_TRUE(UrlOpener::IsAllowedScheme("HTTPS://Example.com"));
}

TEST_F(UrlOpenerTest, AMissingOpenerIsAnErrorNotACrash) {
    UrlOpener::SetEnabled(true);
    UrlOpener::SetOpenerPath(dir / "no-such-opener");
    LogCapture log;
    // The failure to start is known before Open returns, so no wait is needed here.
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    EXPECT_EQ(log.Count(LogType::Error, "Could not open URL"), 1);
}

}  // namespace
}  // namespace engine
