/*
 * Serves an in-memory map of path to body over HTTP from a background thread. The request handler
 * runs on the server's threads while a test adds, removes and reads from its own, so the map and
 * the list of requested paths share one mutex. Construction returns once the server is running, so
 * the base address can be used at once; destruction stops the server and joins the thread.
 */
#pragma once
// A loopback static-file host for the cross-promotion catalogues: files by path, a switch to
// take it down, and the list of paths asked for.
#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"

namespace promotest {

class PromoHost {
public:
    PromoHost() {
        // One request per connection frees the server's worker after its answer instead of leaving
        // it waiting on an idle client.
        server_.set_keep_alive_max_count(1);
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            // Recorded before the lookup, so a path answered with 404 still counts as asked for.
            hits_.push_back(request.path);
            auto it = files_.find(request.path);
            if (it == files_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(it->second, "application/octet-stream");
        });
        // Binding happens before the thread starts, so the port is known by the time base() can be
        // called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PromoHost() {
        server_.stop();
        // Destroying a std::thread that is still joinable would end the process.
        if (thread_.joinable()) thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(body);
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    std::vector<std::string> hits() {
        std::lock_guard lock(mutex_);
        return hits_;
    }
    void ClearHits() {
        std::lock_guard lock(mutex_);
        hits_.clear();
    }
    bool WasAsked(const std::string& path) {
        // hits() returns a copy, so the loop runs without holding the lock.
        for (const auto& hit : hits())
            if (hit == path) return true;
        return false;
    }

    // A PNG of `width` x `height`: the left half red, the right half blue; the top row green.
    static std::string Png(int width, int height) {
        engine::Image image(width, height, engine::ImageFormat::RGBA32);
        // Row 0 is the bottom one. At width 5 the split is 5 / 2 = 2: columns 0 and 1 are red, 2
        // to 4 blue.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetPixel(x, y,
                               y == height - 1 ? engine::Color32(0, 255, 0, 255)
                               : x < width / 2 ? engine::Color32(255, 0, 0, 255)
                                               : engine::Color32(0, 0, 255, 255));
        auto bytes = engine::ImageCodec::EncodePng(image);
        return std::string(bytes->begin(), bytes->end());
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> hits_;
};

}  // namespace promotest
