#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace videogen {

// Turns video descriptions (`*.video.json`) into short MP4 files: a slide show of art images
// (drawn by artgen, so each frame is an artgen image without its own size) shown in equal spans
// with cross-fades, a fade in from and out to black, and an optional sine tone as the audio:
//   {"videos": [{"output": "streaming/splash.mp4", "width": 640, "height": 360, "fps": 25,
//                "seconds": 2.4, "fade": 0.4, "crossfade": 0.4,
//                "tone": {"frequency": 523.25, "volume": 0.15},
//                "frames": [{"background": "#FFE9D6FF", "shapes": [...]}, ...]}]}
// Sizes are even pixel counts from 16, fps 1..60, seconds up to 30, fade and crossfade seconds.
// MPEG-4 part 2 video (Motion JPEG when this FFmpeg lacks it), AAC or MP2 mono audio. Each file is
// written whole or not at all.
class VideoGenerator {
public:
    // Encodes one entry of "videos" to `path`. False with `error` set on a malformed entry or an
    // encoder failure (then nothing is left at `path`).
    static bool Encode(const nlohmann::json& video, const std::string& path, std::string* error);
    // Reads a description file and writes each video under `outDataDir`. A broken entry is
    // reported in `errors` and skipped; the others are still written. True when all were written.
    static bool Generate(const std::string& descriptionPath, const std::string& outDataDir,
                         std::vector<std::string>* written, std::vector<std::string>* errors);
};

}  // namespace videogen
