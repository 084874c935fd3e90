// Runs one start-up journey of the headless app with its connectivity probe pointed at a loopback
// server: a data folder that mirrors the built one, but whose settings/app.json names the
// server, then the app with the journey's script. With --serve-after the server starts that many
// real seconds after the app, so the probe is refused until then.
//   startup_journey BAKERY DATA_DIR SCRIPT PERSISTENT_DIR SHOTS_DIR [--serve-after SECONDS]
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the app
// inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Binds a socket to port 0, which makes the kernel choose a free port, and reads the choice back
// with getsockname. The socket is closed again so that the probe server can bind the same number
// later.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The built data folder with every entry linked, except settings/app.json, written anew.
bool MirrorData(const fs::path& data, const fs::path& mirror, const std::string& probeUrl) {
    std::error_code error;
    fs::remove_all(mirror, error);
    fs::create_directories(mirror / "settings");
    for (const auto& entry : fs::directory_iterator(data)) {
        // This folder must be a real one in the mirror: if it were linked, writing the new
        // app.json would change the built data.
        if (entry.path().filename() == "settings") continue;
        // The target is made absolute because a relative link is resolved from the link's own
        // folder, not from the working directory.
        fs::create_directory_symlink(fs::absolute(entry.path()), mirror / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(data / "settings")) {
        if (entry.path().filename() == "app.json") continue;
        fs::create_symlink(fs::absolute(entry.path()), mirror / "settings" / entry.path().filename());
    }
    std::ifstream in(data / "settings" / "app.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which is reported
    // to the caller as false.
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded()) return false;
    settings["connectivityProbeUrl"] = probeUrl;
    std::ofstream(mirror / "settings" / "app.json") << settings.dump(2) << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr
            << "usage: startup_journey BAKERY DATA_DIR SCRIPT PERSISTENT_DIR SHOTS_DIR [--serve-after S]\n";
        return 2;
    }
    const std::string bakery = argv[1];
    const fs::path data = argv[2], persistent = argv[4];
    const std::string script = argv[3], shots = argv[5];
    double serveAfter = 0.0;
    // The option is recognised only straight after the five fixed arguments; anywhere else it is
    // ignored.
    if (argc >= 8 && std::string(argv[6]) == "--serve-after") serveAfter = std::stod(argv[7]);

    // The port is chosen before anything listens on it, because its number has to be in the
    // settings when the app starts.
    const int port = FreePort();
    std::error_code error;
    fs::remove_all(persistent, error);
    const fs::path mirror = persistent.string() + "-data";
    if (!MirrorData(data, mirror, "http://127.0.0.1:" + std::to_string(port) + "/")) {
        std::cerr << "startup_journey: cannot read " << (data / "settings" / "app.json") << "\n";
        return 2;
    }

    std::vector<std::string> args = {bakery,
                                     "--headless",
                                     "--mute",
                                     "--seed",
                                     "7",
                                     "--script",
                                     script,
                                     "--data",
                                     mirror.string(),
                                     "--persistent",
                                     persistent.string(),
                                     "--screenshot-dir",
                                     shots};
    // These pointers refer into the strings of `args`, which must stay unchanged until the spawn.
    // The null at the end marks the end of the list.
    std::vector<char*> argvChild;
    for (auto& arg : args) argvChild.push_back(arg.data());
    argvChild.push_back(nullptr);

    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Get("/",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    std::thread serving;
    // Binding happens on the calling thread, so a taken port is reported at once. Only the
    // blocking listen call moves to the thread. If binding fails, the journey goes on without a
    // server.
    auto serve = [&] {
        if (!server.bind_to_port("127.0.0.1", port)) {
            std::cerr << "startup_journey: cannot listen on port " << port << "\n";
            return;
        }
        serving = std::thread([&] { server.listen_after_bind(); });
        std::cerr << "startup_journey: probe server listening on port " << port << "\n";
    };
    // Without a delay the port is bound before the app exists, so even its first probe finds it.
    if (serveAfter <= 0.0) serve();

    pid_t child = 0;
    if (posix_spawn(&child, bakery.c_str(), nullptr, nullptr, argvChild.data(), environ) != 0) {
        std::cerr << "startup_journey: cannot start " << bakery << "\n";
        return 2;
    }
    int status = 0;
    const auto started = std::chrono::steady_clock::now();
    bool served = serveAfter <= 0.0;
    for (;;) {
        // WNOHANG returns at once while the app runs, which lets the same loop watch the clock.
        // With a delay of 3, the server starts at the first 20 ms poll at or after 3 seconds.
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (!served &&
            std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(serveAfter)) {
            serve();
            served = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Stopping comes first because the join waits for the listen call to return. If the app ended
    // before the delay had passed, no thread was started and there is nothing to join.
    server.stop();
    if (serving.joinable()) serving.join();
    // This removes the links themselves, not the built data they point to.
    fs::remove_all(mirror, error);
    // The app's own exit code becomes the journey's result; an app ended by a signal counts as 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
