/*
 * Tests the connectivity probe with real HTTP requests to a small server on the loopback address,
 * or to a port where nothing listens. Two clocks are in play: the server and the request run in
 * real time on other threads, while module time-outs and the runner's checks follow the stepped
 * game clock. The tests set the step and the pause to decide which side finishes first. The probe
 * target is static, so it is set after the world is made and before the probe starts.
 */
#include "app/Zavrin/Initializer/Modules/InternetConnectivityInitializer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/Zavrin/Initializer/TheInitializer.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "tests/app/Zavrin/Initializer/StartupFixture.h"

namespace {

using namespace std::chrono_literals;
using Zavrin::Initializer::ModuleInitializer;
using Zavrin::Initializer::TheInitializer;
using Zavrin::Initializer::Modules::InternetConnectivityInitializer;

// A port on the loopback address that nothing listens on: connections are refused.
int FreePort() {
    // The address keeps port 0, which makes the system pick a free port at bind; getsockname then
    // reads back which one. The socket never listens and is closed again, so the number is not
    // reserved: a later server can bind it, but so could another process.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // getsockname uses this both ways: the buffer size going in, the address size coming out.
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is held in network byte order, so it is converted before it goes into a URL.
    return ntohs(address.sin_port);
}

// The loopback probe endpoint: "/" answers 200, "/missing" 404, "/slow" after 4 s.
class ProbeServer {
public:
    // Port 0 means any free port. A fixed port lets a test probe an address first and bring the
    // server up on it later.
    explicit ProbeServer(int port = 0) {
        // One request per connection, so no idle kept-alive connection occupies a worker when the
        // server is stopped.
        server_.set_keep_alive_max_count(1);
        server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Sleeps in real time on the server's worker, whatever the game clock does, and so
            // outlasts the probe's three seconds.
            std::this_thread::sleep_for(4s);
            res.set_content("late", "text/plain");
        });
        if (port)
            server_.bind_to_port("127.0.0.1", port);
        else
            port = server_.bind_to_any_port("127.0.0.1");
        // The parameter hides the member of the same name. The port is bound and stored before the
        // thread starts, so Url is valid as soon as the constructor returns.
        this->port = port;
        // Listening blocks, so it gets its own thread. The loop after it waits until the server
        // runs, so that neither a first request nor a stop can come too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ProbeServer() {
        // Stopping makes the listen call return so that the join can finish. Without the join,
        // destroying a running std::thread would end the process.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int port = 0;

private:
    httplib::Server server_;
    std::thread thread_;
};

struct Report {
    bool succeeded = false;
    bool failed = false;
    bool any() const { return succeeded || failed; }
};

TEST(InternetConnectivityInitializer, AProbeCountsAsOnlineUnlessItEndsInAConnectionError) {
    ProbeServer server;
    const std::string refused = "http://127.0.0.1:" + std::to_string(FreePort()) + "/";
    struct Case {
        std::string url;
        bool online;
        const char* outcome;
    };
    const Case cases[] = {
        {server.Url("/"), true, "Success"},
        {server.Url("/missing"), true, "ProtocolError"},
        {refused, false, "ConnectionError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        startuptest::StartupWorld run;
        InternetConnectivityInitializer::SetWebRequestTarget(c.url);
        auto& probe = run.world.Create("Probe").AddComponent<InternetConnectivityInitializer>();
        // Initialize replaces this value: the check below expects 3, not 10.
        probe.TimeoutInSeconds = 10.0f;
        Report report;
        probe.Initialize([&] { report.succeeded = true; }, [&] { report.failed = true; });
        // No frame has been stepped since Initialize, so no result can have been taken up yet.
        EXPECT_FALSE(PluginManager::HasInternetConnection()) << "offline until the first probe ends";
        ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return report.any(); }));
        EXPECT_TRUE(report.succeeded)
            << "the first finished probe completes the module, whatever its outcome";
        EXPECT_FLOAT_EQ(probe.TimeoutInSeconds, 3.0f);
        // A 404 still proves that a server was reached and counts as online; the refused
        // connection does not. The next check reads the same answer through the link the rest of
        // the app uses.
        EXPECT_EQ(InternetConnectivityInitializer::HasInternet, c.online);
        EXPECT_EQ(PluginManager::HasInternetConnection(), c.online);
        EXPECT_TRUE(run.world.LogContains("Internet check to " + c.url + ": " + c.outcome));
    }
}

TEST(InternetConnectivityInitializer, AProbeStillRunningAfterThreeSecondsReportsTimeoutAndEndsOffline) {
    ProbeServer server;
    // The game clock runs six times faster than the server's answer.
    startuptest::StartupWorld run("{}", 0.1);
    // Three game seconds are 30 frames of 0.1 s, about half a real second in pauses, so the
    // module's time-out comes long before the server's four-second answer.
    InternetConnectivityInitializer::SetWebRequestTarget(server.Url("/slow"));
    auto& probe = run.world.Create("Probe").AddComponent<InternetConnectivityInitializer>();
    Report report;
    probe.Initialize([&] { report.succeeded = true; }, [&] { report.failed = true; });
    ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return report.any(); }));
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(run.world.LogContains("Timeout"));
    // The request ends by its own 3 s time-out as a connection error.
    ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return probe.IsInitialized; }));
    EXPECT_FALSE(InternetConnectivityInitializer::HasInternet);
    // The URL in this line tells the request's own end apart from the module's earlier time-out
    // message, which also contains "Timeout".
    EXPECT_TRUE(run.world.LogContains("Internet check to " + server.Url("/slow") + ": Timeout"));
}

TEST(InternetConnectivityInitializer, TheSettingNamesTheEndpointAndAMissingOneProbesOffline) {
    startuptest::StartupWorld run;
    engine::Application::SetDataPath(engine::testing::World::SourceDataPath());
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(InternetConnectivityInitializer::WEB_REQUEST_TARGET().rfind("https://", 0), 0u)
        << "the bundled app.json names a public page";
    // Clears the static state left by the first read; otherwise the second read could return the
    // endpoint found under the old data path.
    engine::Statics::ResetAll();
    engine::Application::SetDataPath(run.world.persistentPath());
    EXPECT_EQ(InternetConnectivityInitializer::WEB_REQUEST_TARGET(), "");
    EXPECT_TRUE(run.world.LogContains("connectivityProbeUrl") || run.world.LogContains("cannot read"));
}

// A module that needs the internet and succeeds at once.
struct NeedsInternet : ModuleInitializer {
    int runs = 0;
    // The failure callback is left unnamed because this module has no failing path.
    void Initialize(Callback onSuccess, Callback) override {
        ++runs;
        OnSuccess(onSuccess);
    }
};

TEST(InternetConnectivityInitializer, ParkedModulesRunAtTheNextCheckAfterTheEndpointComesUp) {
    // Nothing listens on this port at first, so the first probe is refused. The server later takes
    // the same port, and the target need not change.
    const int port = FreePort();
    // Up to ten game seconds pass per real second, so the 30 s checks come quickly; a loaded
    // machine's slower frames get real time enough for two checks.
    startuptest::StartupWorld run("{}", 0.05);
    InternetConnectivityInitializer::SetWebRequestTarget("http://127.0.0.1:" + std::to_string(port) + "/");
    auto& runner = run.world.Create("Initializer").AddComponent<TheInitializer>();
    auto& probe = run.world.Create("Probe").AddComponent<InternetConnectivityInitializer>();
    auto& module = run.world.Create("Ads").AddComponent<NeedsInternet>();
    module.RequiresInternet = true;
    // The probe has to come first: its result decides whether the module behind it runs or is
    // parked.
    runner._moduleInitializers = {&probe, &module};

    ASSERT_TRUE(startuptest::RunUntil(
        run.world, [&] { return !runner._noInternetModuleQueue.empty(); }, 0.005));
    EXPECT_FALSE(InternetConnectivityInitializer::HasInternet);
    EXPECT_TRUE(run.world.LogContains("No internet connection"));

    ProbeServer server(port);
    const float started = ModuleInitializer::Now();
    // Needs more than the default limit: 61 game seconds are 1220 frames of 0.05 s, at least 6
    // real seconds in pauses alone, and slow frames add to that.
    ASSERT_TRUE(startuptest::RunUntil(
        run.world, [&] { return module.runs > 0; }, 0.005, 120.0));
    EXPECT_TRUE(InternetConnectivityInitializer::HasInternet);
    // Checks are 30 s apart, so two of them fit in 60 s; the extra second allows for the frames
    // around them.
    EXPECT_LE(ModuleInitializer::Now() - started, 61.0f) << "at the latest at the second check";
    EXPECT_EQ(module.runs, 1);
}

}  // namespace
