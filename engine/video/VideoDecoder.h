#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The first audio track of a video, decoded whole for the mixer: interleaved float samples
// in -1..1, mono or stereo (more channels are folded to stereo).
struct VideoAudioTrack {
    std::vector<float> samples;
    int channels = 0;
    int frequency = 0;  // frames per second
};

// Decodes the first video stream of a local file with FFmpeg into RGBA8 frames, one at a time,
// for the VideoPlayer component. A missing, empty or broken file fails with an error text and
// never blocks: every open and read runs under a deadline. Not thread-safe; one owner.
class VideoDecoder {
public:
    static constexpr std::chrono::seconds OPEN_DEADLINE{5};
    static constexpr std::chrono::seconds READ_DEADLINE{5};
    static constexpr int MAX_DIMENSION = 8192;  // pixels; larger streams are refused

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens a file path or a "file://" URL (percent escapes decoded). False with error() set
    // when the file is missing, not a regular file, empty, unreadable or has no decodable
    // video. Closes any previous file first.
    bool Open(const std::string& pathOrUrl);
    void Close();
    bool isOpen() const;
    // Why the last Open or decode failed; empty when nothing did.
    const std::string& error() const { return error_; }
    // The file path actually opened.
    const std::string& path() const { return path_; }

    int width() const;         // pixels
    int height() const;        // pixels
    double frameRate() const;  // frames per second; 0 when the file does not say
    double duration() const;   // seconds; 0 when unknown
    // Frames of the video stream as the container states them; 0 when it does not.
    std::int64_t frameCount() const;
    bool hasAudio() const;
    int audioChannels() const;   // as stored in the file
    int audioFrequency() const;  // frames per second

    // Decodes the next frame into `rgba`: width * height * 4 bytes, RGBA8, row 0 at the bottom
    // (engine/math/Units.h texture convention); resized as needed. False at the end of the
    // stream (endOfStream() then turns true) or on a decode failure (error() says which).
    bool DecodeNextFrame(std::vector<std::uint8_t>& rgba);
    // Presentation time of the last decoded frame, in seconds from the stream's start.
    double frameTime() const;
    bool endOfStream() const;
    // Back to the first frame, for looping; reopens the file if the format cannot seek.
    bool Rewind();

    // Decodes the whole first audio track without moving the video position (it reads the
    // file a second time). False with error() set when there is no audio or it cannot decode.
    bool DecodeAudio(VideoAudioTrack& track);

private:
    struct State;
    bool Fail(std::string message);
    std::unique_ptr<State> state_;
    std::string path_;
    std::string error_;
};

}  // namespace engine
