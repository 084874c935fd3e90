/*
 * Saves frames as textures or PNG files. CaptureScreenshot only queues a path; the end-of-frame
 * hook drains the queue through WriteScreenshot, which can also be called directly to write at
 * once.
 */
#include "engine/render/ScreenCapture.h"

#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
std::vector<std::string>& Pending() {
    static std::vector<std::string> paths;
    return paths;
}

[[maybe_unused]] const int hook = FrameHooks::Add(
    FramePhase::EndOfFrame,
    [] {
        std::vector<std::string> paths;
        // Taking the whole queue first leaves it empty, so a path queued while these are written
        // waits for the next run and cannot disturb the loop.
        paths.swap(Pending());
        for (const auto& path : paths) ScreenCapture::WriteScreenshot(path);
    },
    0, "ScreenCapture");
}  // namespace

ENGINE_STATICS_RESET(ScreenCapture) {
    Pending().clear();
}

Texture2D& ScreenCapture::CaptureScreenshotAsTexture() {
    Texture2D& texture = NewObject<Texture2D>(Graphics::ReadFrame());
    texture.name = "Screenshot";
    return texture;
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    Pending().push_back(path);
}

bool ScreenCapture::WriteScreenshot(const std::string& path) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // With ec this reports errors without throwing; the result then rests on WriteFramePng alone.
    // A bare name such as shot.png has no parent and skips this.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!Graphics::WriteFramePng(path, &error)) {
        Log::Error("Screenshot " + path + " failed: " + error);
        return false;
    }
    Log::Info("Screenshot saved: " + path);
    return true;
}

}  // namespace engine
