#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded PCM ready for the mixer: float samples in -1..1, interleaved by channel
// (L, R, L, R... for stereo). Immutable once shared with the mixer (voices hold it as
// shared_ptr<const AudioData>), so decoding and playing never race.
struct AudioData {
    std::vector<float> samples;
    int channels = 1;       // 1 (mono) or 2 (stereo)
    int frequency = 44100;  // frames per second

    // Frames (one sample per channel each).
    std::int64_t FrameCount() const;
    // Length in seconds at the data's own frequency.
    double Length() const;
};

}  // namespace engine
