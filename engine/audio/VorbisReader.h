#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// A pull reader over an Ogg Vorbis stream in memory, on libvorbisfile. It keeps the library's
// types inside one source file; AudioDecoder is its only user.
class VorbisReader {
public:
    VorbisReader();
    ~VorbisReader();
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    // Parses the stream headers. `bytes` must outlive the reader. False with `error` set if
    // the data is not a readable Vorbis stream.
    bool Open(std::span<const std::uint8_t> bytes, std::string& error);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames per channel the stream declares (its last page's position); 0 when unknown.
    std::int64_t FrameCountHint() const;
    // Decodes up to `maxFrames` interleaved frames into `out` (channels() floats per frame);
    // returns the frames written, 0 at the end of the stream, -1 with `error` set on corrupt data
    // the decoder cannot step over.
    int Read(float* out, int maxFrames, std::string& error);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    int channels_ = 0;
    int frequency_ = 0;
};

}  // namespace engine
