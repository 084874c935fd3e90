#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioData.h"

namespace engine {

// Outcome of a decode: `data` on success, else null with `error` saying what was wrong.
struct AudioDecodeResult {
    std::shared_ptr<AudioData> data;
    std::string error;

    bool ok() const { return data != nullptr; }
};

// Turns encoded audio files into AudioData. Input is untrusted: a malformed, truncated or
// absurd file yields an error text, never a crash or a huge allocation. Decoding reads only
// `bytes` (not retained after the call) and is safe on any thread.
class AudioDecoder {
public:
    // Largest decoded clip accepted, in frames per channel (about 45 minutes at 48 kHz).
    static constexpr std::int64_t MAX_FRAMES = std::int64_t(1) << 27;
    static constexpr int MAX_FREQUENCY = 384000;
    // Setting: most decoded frames per byte of a compressed file. Vorbis at its lowest qualities
    // stays under 10; a file promising more than this is refused rather than decoded into a
    // buffer hundreds of times its size.
    static inline std::atomic<int> maxFramesPerFileByte{64};

    // RIFF/WAVE with integer PCM of 8 (unsigned), 16, 24 or 32 bits, or 32-bit IEEE float,
    // mono or stereo (WAVE_FORMAT_EXTENSIBLE accepted with those sub-formats).
    static AudioDecodeResult DecodeWav(std::span<const std::uint8_t> bytes);
    // Ogg Vorbis, mono or stereo. Decodes no more than the stream declares, and refuses a
    // stream that declares or yields more than maxFramesPerFileByte frames per file byte.
    static AudioDecodeResult DecodeOgg(std::span<const std::uint8_t> bytes);
    // Picks the decoder by the file's signature ("RIFF" or "OggS").
    static AudioDecodeResult Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
