/*
 * Makes a clip from a file path, named after the file without its extension, and registers
 * LoadFile as the loader for the type and for .mp4 and .webm files.
 */
#include "engine/video/VideoClip.h"

#include <filesystem>

#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

VideoClip::VideoClip(std::string path) : originalPath_(std::move(path)) {
    name = std::filesystem::path(originalPath_).stem().string();
}

std::shared_ptr<VideoClip> VideoClip::LoadFile(const std::string& path, std::string& error) {
    const std::string full = data::AssetLoaders::FullPath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        error = "video file not found: " + path;
        return nullptr;
    }
    return std::make_shared<VideoClip>(full);
}

namespace {
// Initialising this constant runs the lambda during static start-up, so the loaders are registered
// without a call from elsewhere.
const bool registered = [] {
    auto loader = [](const std::string& path, const std::string&,
                     std::string& error) -> std::shared_ptr<Object> {
        return VideoClip::LoadFile(path, error);
    };
    data::AssetLoaders::Register(typeid(VideoClip), loader);
    data::AssetLoaders::RegisterExtension(".mp4", loader);
    data::AssetLoaders::RegisterExtension(".webm", loader);
    return true;
}();
}  // namespace

ENGINE_REFLECT(VideoClip, "engine.VideoClip") {}

}  // namespace engine
