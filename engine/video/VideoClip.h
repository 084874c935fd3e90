#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

// A video file referenced from scene data ({"asset": "videos/intro.mp4"}); the VideoPlayer
// opens it when it prepares. Only the path is kept: the file is read by the player, so a clip
// costs nothing until it plays.
class VideoClip : public Object {
public:
    VideoClip() = default;
    explicit VideoClip(std::string path);

    // The file's absolute path (or as given when made by code).
    const std::string& originalPath() const { return originalPath_; }

    // A clip for a file relative to the data folder, or absolute; nullptr with `error` set when
    // the file does not exist. Nothing is decoded here.
    static std::shared_ptr<VideoClip> LoadFile(const std::string& path, std::string& error);

private:
    std::string originalPath_;
};

}  // namespace engine
