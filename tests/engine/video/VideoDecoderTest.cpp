/*
 * Opens a short known video and checks its size, timing, pixels, audio, rewinding and error
 * reports. The picture encodes its own frame number as the position of a green bar, so a decoded
 * buffer shows which frame it holds. Decoding hands out one frame per call into a caller's buffer
 * until the end of the stream, and just a rewind starts it again. Files a test needs are written
 * to a temporary folder that lives as long as that test.
 */
#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Rgba = std::array<int, 4>;

// `row` counts from the bottom, as the decoder lays frames out.
Rgba PixelAt(const std::vector<std::uint8_t>& frame, int width, int x, int row) {
    // Four bytes per pixel in rows without padding: x 100 in row 10 of a 160-wide frame starts at
    // byte (1600 + 100) * 4 = 6800. There is no bounds check, so the coordinates must lie in the
    // frame.
    const std::uint8_t* p = &frame[std::size_t((row * width + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

// A difference of up to 40 per channel is accepted, since video compression does not keep exact
// colours.
void ExpectColour(const Rgba& actual, const Rgba& expected, const char* what) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], 40) << what << ", channel " << c;
}

// The test video draws a green bar at x = 4 * frame index.
int BarX(const std::vector<std::uint8_t>& frame, int width) {
    // Row 30 lies in the blue lower half, so strong green with weak blue can only be the bar. The
    // first match is its left edge; -1 means the row has none.
    for (int x = 0; x < width; ++x) {
        const Rgba p = PixelAt(frame, width, x, 30);
        if (p[1] > 128 && p[2] < 128) return x;
    }
    return -1;
}

class VideoDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("video_decoder_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string ReadVideo() {
        std::ifstream in(TEST_VIDEO_PATH, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(VideoDecoderTest, OpensWithItsSizeRateAndAboutThirtyFrames) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(TEST_VIDEO_PATH)) << decoder.error();
    EXPECT_EQ(decoder.width(), 160);
    EXPECT_EQ(decoder.height(), 120);
    EXPECT_NEAR(decoder.frameRate(), 30.0, 0.01);
    EXPECT_NEAR(decoder.duration(), 1.0, 0.1);
    std::vector<std::uint8_t> frame;
    int frames = 0;
    // Starts below zero so that the first frame, at time 0, also counts as later.
    double lastTime = -1.0;
    while (decoder.DecodeNextFrame(frame)) {
        ++frames;
        EXPECT_GT(decoder.frameTime(), lastTime) << "frames come in presentation order";
        lastTime = decoder.frameTime();
        ASSERT_EQ(frame.size(), 160u * 120u * 4u);
    }
    EXPECT_NEAR(frames, 30, 1);
    // Running out of frames is a normal end, so it sets the end flag and leaves the error empty.
    EXPECT_TRUE(decoder.endOfStream());
    EXPECT_TRUE(decoder.error().empty()) << decoder.error();
    EXPECT_FALSE(decoder.DecodeNextFrame(frame)) << "the end stays the end until a rewind";
}

TEST_F(VideoDecoderTest, FramesAreUprightWithRowZeroAtTheBottom) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open("file://" + std::string(TEST_VIDEO_PATH))) << decoder.error();
    std::vector<std::uint8_t> frame;
    ASSERT_TRUE(decoder.DecodeNextFrame(frame)) << decoder.error();
    // Row 10 is in the lower half and row 110 in the upper. Column 100 is clear of the bar, which
    // covers 0 to 7 in the first frame.
    ExpectColour(PixelAt(frame, 160, 100, 10), {0, 0, 255, 255}, "bottom half is blue");
    ExpectColour(PixelAt(frame, 160, 100, 110), {255, 0, 0, 255}, "top half is red");
    ExpectColour(PixelAt(frame, 160, 3, 60), {0, 255, 0, 255}, "first frame's bar at the left edge");
    EXPECT_NEAR(decoder.frameTime(), 0.0, 1e-6);
}

TEST_F(VideoDecoderTest, RewindRestartsFromTheFirstFrameForLooping) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(TEST_VIDEO_PATH)) << decoder.error();
    std::vector<std::uint8_t> frame;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(decoder.DecodeNextFrame(frame));
    // Twenty decoded frames end on index 19, so the bar should be at 76.
    EXPECT_NEAR(BarX(frame, 160), 4 * 19, 2);
    // Drains the rest, so the first rewind starts from the end of the stream.
    while (decoder.DecodeNextFrame(frame)) {
    }
    // The second round shows that a rewind also works after an earlier rewind and another full
    // pass.
    for (int loop = 0; loop < 2; ++loop) {
        SCOPED_TRACE(loop);
        ASSERT_TRUE(decoder.Rewind()) << decoder.error();
        EXPECT_FALSE(decoder.endOfStream());
        ASSERT_TRUE(decoder.DecodeNextFrame(frame)) << decoder.error();
        EXPECT_NEAR(BarX(frame, 160), 0, 2);
        EXPECT_NEAR(decoder.frameTime(), 0.0, 1e-6);
        // Starts at 1 for the frame decoded above; a full pass again gives about 30.
        int frames = 1;
        while (decoder.DecodeNextFrame(frame)) ++frames;
        EXPECT_NEAR(frames, 30, 1);
    }
}

TEST_F(VideoDecoderTest, AudioTrackDecodesToFloatPcm) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(TEST_VIDEO_PATH)) << decoder.error();
    ASSERT_TRUE(decoder.hasAudio());
    EXPECT_EQ(decoder.audioChannels(), 1);
    EXPECT_EQ(decoder.audioFrequency(), 44100);
    VideoAudioTrack track;
    ASSERT_TRUE(decoder.DecodeAudio(track)) << decoder.error();
    EXPECT_EQ(track.channels, 1);
    EXPECT_EQ(track.frequency, 44100);
    EXPECT_NEAR(double(track.samples.size()) / 44100.0, 1.0, 0.1);
    double sum = 0.0;
    // Measures the middle half of the samples, so silence or padding at either end does not affect
    // the result.
    const std::size_t from = track.samples.size() / 4, to = track.samples.size() * 3 / 4;
    for (std::size_t i = from; i < to; ++i) sum += double(track.samples[i]) * track.samples[i];
    // The root mean square of a sine is its amplitude over the square root of 2, here 0.5 / 1.414
    // = 0.354.
    EXPECT_NEAR(std::sqrt(sum / double(to - from)), 0.5 / std::sqrt(2.0), 0.05);
    std::vector<std::uint8_t> frame;
    EXPECT_TRUE(decoder.DecodeNextFrame(frame)) << "reading the audio leaves the video where it was";
    EXPECT_NEAR(BarX(frame, 160), 0, 2);
}

TEST_F(VideoDecoderTest, MissingOrBrokenInputFailsWithAReason) {
    // Opening a pipe for reading waits for a writer, so the decoder has to reject it by file type
    // before it opens it.
    const std::string fifo = (dir_ / "pipe.mp4").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string input;
        const char* errorPart;
    };
    // Each case names a fragment the error must contain, not the full text. The truncated file
    // keeps the first 1500 bytes of the real video, so it begins like a valid one.
    const Case cases[] = {
        {"empty path", "", "empty video path"},
        {"missing file", (dir_ / "absent.mp4").string(), "no such file"},
        {"missing file URL", "file://" + (dir_ / "absent%20file.mp4").string(), "no such file"},
        {"empty file", Write("empty.mp4", ""), "empty file"},
        {"garbage", Write("garbage.mp4", std::string(4096, '\x17') + "not a video at all"), "video '"},
        {"truncated", Write("truncated.mp4", ReadVideo().substr(0, 1500)), "video '"},
        {"directory", dir_.string(), "not a regular file"},
        {"fifo (would block in open)", fifo, "not a regular file"},
        {"remote URL", "http://127.0.0.1/clip.mp4", "local files only"},
        {"relative file URL", "file://clip.mp4", "malformed file URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new decoder per case keeps an earlier error from satisfying a later check.
        VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(c.input));
        EXPECT_FALSE(decoder.isOpen());
        EXPECT_NE(decoder.error().find(c.errorPart), std::string::npos) << decoder.error();
        std::vector<std::uint8_t> frame;
        EXPECT_FALSE(decoder.DecodeNextFrame(frame));
        // A decoder that failed to open reports the end of the stream, so a loop that decodes
        // until then still stops.
        EXPECT_TRUE(decoder.endOfStream());
    }
}

TEST_F(VideoDecoderTest, FileUrlEscapesAreDecoded) {
    // The file on disk has a real space in its name while the URL spells it %20, and the decoder
    // must report the decoded path.
    const std::string copy = (dir_ / "with space.mp4").string();
    fs::copy_file(TEST_VIDEO_PATH, copy);
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open("file://" + (dir_ / "with%20space.mp4").string())) << decoder.error();
    EXPECT_EQ(decoder.path(), copy);
}

}  // namespace
}  // namespace engine
