// A static catalogue host on the loopback interface, for the cross-promotion journeys and for
// an offline demo: serves the files under --root (".json" files with "{base}" replaced by its
// own address), a generated picture for any missing ".png", and --video for any ".mp4".
//   promo_host --root DIR [--port N] [--port-file FILE] [--video FILE]
#include <httplib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"

namespace {

// Reads in binary, so pictures and videos come back byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A bright square picture: a coloured background, a white disc and a darker ring, the hue
// taken from the name so every app looks different.
std::string Picture(const std::string& name) {
    // The hash is reduced to whole degrees, 0 to 359, so one name keeps one hue for the whole run.
    const double hue = double(std::hash<std::string>{}(name) % 360);
    auto channel = [hue](double shift, double light) {
        // One curve serves all three channels: over the six 60-degree sectors it is full, falling,
        // zero for two, rising, then full again. Shifts of 0, 240 and 120 turn it into red, green
        // and blue. `light` lifts the floor: with hue 0 and light 0.35, red is 255 while green and
        // blue are 255 * 0.35, rounded to 89.
        double h = std::fmod(hue + shift, 360.0) / 60.0;
        double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
        double value = h < 1 ? 1 : h < 2 ? x : h < 4 ? 0 : h < 5 ? x : 1;
        return std::uint8_t(std::lround(255.0 * (light + (1.0 - light) * value)));
    };
    engine::Color32 background(channel(0, 0.35), channel(240, 0.35), channel(120, 0.35), 255);
    // Each shift is the background's plus 180 degrees, which gives the opposite hue, and the lower
    // floor makes it darker.
    engine::Color32 ring(channel(180, 0.1), channel(60, 0.1), channel(300, 0.1), 255);
    const int side = 256;
    engine::Image image(side, side, engine::ImageFormat::RGBA32, background);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double d = std::hypot(x - side / 2.0, y - side / 2.0);
            if (d < 70)
                image.SetPixel(x, y, engine::Color32(255, 255, 255, 255));
            else if (d < 90)
                image.SetPixel(x, y, ring);
        }
    }
    auto bytes = engine::ImageCodec::EncodePng(image);
    // A failed encoding becomes an empty body, still sent as a picture.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path root, video;
    std::string portFile;
    int port = 0;
    // Flags are read in pairs, so a last flag without a value is ignored, as is a pair with an
    // unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--root")
            root = argv[i + 1];
        else if (arg == "--port")
            port = std::atoi(argv[i + 1]);
        else if (arg == "--port-file")
            portFile = argv[i + 1];
        else if (arg == "--video")
            video = argv[i + 1];
    }
    if (root.empty() || !std::filesystem::is_directory(root)) {
        std::cerr << "promo_host: --root must name a folder\n";
        return 2;
    }
    httplib::Server server;
    // The handler captures this by reference. It is filled in once the port is known, which must
    // happen before listening starts.
    std::string base;
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.path;
        if (path.find("..") != std::string::npos) {
            response.status = 404;
            return;
        }
        std::filesystem::path file = root / path.substr(1);
        auto ends = [&path](const std::string& suffix) {
            return path.size() >= suffix.size() &&
                   path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (std::filesystem::is_regular_file(file)) {
            std::string body = ReadFile(file);
            if (ends(".json")) {
                // The search restarts from the front after each replacement. It ends because the
                // address put in does not itself contain the marker.
                for (std::size_t at; (at = body.find("{base}")) != std::string::npos;)
                    body.replace(at, 6, base);
            }
            response.set_content(body, "application/octet-stream");
        } else if (ends(".png")) {
            response.set_content(Picture(path), "image/png");
        } else if (ends(".mp4") && std::filesystem::is_regular_file(video)) {
            // Without --video the path is empty and names no regular file, so the request falls
            // through to 404.
            response.set_content(ReadFile(video), "video/mp4");
        } else {
            response.status = 404;
        }
    });
    if (port > 0) {
        if (!server.bind_to_port("127.0.0.1", port)) {
            std::cerr << "promo_host: port " << port << " is taken\n";
            return 1;
        }
    } else {
        port = server.bind_to_any_port("127.0.0.1");
    }
    base = "http://127.0.0.1:" + std::to_string(port);
    if (!portFile.empty()) {
        // The temporary stream closes at the end of this statement, before the rename, so whoever
        // waits for the port file never reads a half-written number.
        std::ofstream(portFile + ".tmp") << port;
        std::filesystem::rename(portFile + ".tmp", portFile);
    }
    std::cerr << "promo_host: serving " << root << " at " << base << "\n";
    server.listen_after_bind();
    return 0;
}
