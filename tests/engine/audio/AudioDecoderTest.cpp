/*
 * Feeds the audio decoder WAV files assembled in memory and Ogg files read from disk, and checks
 * either the decoded samples or the reason for a refusal. A WAV case begins as a WavLayout that
 * BuildWav turns into bytes, so a case changes the fields it is about and keeps defaults for the
 * others. Each decode returns a result whose error text is expected to be empty exactly when ok()
 * is true. Refusals by the WAV and Ogg decoders start with the name of the format.
 */
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// RIFF numbers are little-endian, so the low byte goes first whatever the byte order of the
// machine. Bits above the lowest 16 are dropped.
void PutU16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void PutU32(Bytes& b, std::uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
// Copies exactly four characters and no terminating zero, so shorter names need a space, as in
// "fmt ".
void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A WAV file assembled field by field, so each case can break exactly one thing.
struct WavLayout {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    int blockAlign = -1;  // -1: the consistent value
    std::uint32_t fmtSize = 16;
    bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE wrapping `format`
    bool withFmt = true;
    bool withData = true;
    Bytes data{};
    // Wider than the 32-bit field it fills, so that -1 can mean "not set" while sizes such as
    // 0xFFFFFFF0 still fit.
    std::int64_t dataSizeField = -1;  // -1: the real size
    Bytes chunkBeforeData{};          // an extra chunk body ("LIST"), odd sizes get a pad byte
};

// Puts the body together first and the RIFF header last, because the header states the size of the
// body.
Bytes BuildWav(const WavLayout& s) {
    Bytes body;
    PutTag(body, "WAVE");
    if (s.withFmt) {
        // The extensible form has a fixed size that replaces fmtSize: 16 basic bytes, 2 for the
        // length of the extension and 22 for the extension itself.
        const std::uint32_t fmtSize = s.extensible ? 40 : s.fmtSize;
        PutTag(body, "fmt ");
        PutU32(body, fmtSize);
        Bytes fmt;
        PutU16(fmt, s.extensible ? 0xFFFE : s.format);
        PutU16(fmt, s.channels);
        PutU32(fmt, s.rate);
        // Bytes per frame: 2 channels of 16 bits give 4. The division rounds down, so a layout
        // with 12 bits has to set blockAlign itself.
        const std::uint16_t align =
            s.blockAlign >= 0 ? std::uint16_t(s.blockAlign) : std::uint16_t(s.channels * s.bits / 8);
        PutU32(fmt, s.rate * align);
        PutU16(fmt, align);
        PutU16(fmt, s.bits);
        if (s.extensible) {
            PutU16(fmt, 22);
            PutU16(fmt, s.bits);
            PutU32(fmt, s.channels == 2 ? 3 : 4);
            // The real encoding goes here, while the usual format field above holds 0xFFFE.
            PutU16(fmt, s.format);
            const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            fmt.insert(fmt.end(), guidTail, guidTail + 14);
        }
        // Cuts or pads the chunk to its declared size. With fmtSize 14 the two bytes of the bit
        // depth fall away, so the chunk really is as short as it says.
        fmt.resize(fmtSize, 0);
        body.insert(body.end(), fmt.begin(), fmt.end());
    }
    if (!s.chunkBeforeData.empty()) {
        PutTag(body, "LIST");
        PutU32(body, std::uint32_t(s.chunkBeforeData.size()));
        body.insert(body.end(), s.chunkBeforeData.begin(), s.chunkBeforeData.end());
        // RIFF chunks start at even offsets, and the pad byte is not counted in the chunk's size.
        // Without it, the "data" tag after a 3-byte chunk would be one byte too early.
        if (s.chunkBeforeData.size() % 2) body.push_back(0);
    }
    if (s.withData) {
        PutTag(body, "data");
        // An override changes only the declared size and not the bytes that follow, which gives a
        // chunk that claims more than it holds.
        PutU32(body, s.dataSizeField >= 0 ? std::uint32_t(s.dataSizeField) : std::uint32_t(s.data.size()));
        body.insert(body.end(), s.data.begin(), s.data.end());
    }
    Bytes file;
    PutTag(file, "RIFF");
    PutU32(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes Pcm16(std::initializer_list<int> values) {
    Bytes b;
    // The casts keep the two's complement bits: -32768 becomes 0x8000 and is written as 00 80.
    for (int v : values) PutU16(b, std::uint16_t(std::int16_t(v)));
    return b;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t u;
        // Copies the bits of the float; reading it through an integer pointer would be undefined
        // behaviour.
        std::memcpy(&u, &v, 4);
        PutU32(b, u);
    }
    return b;
}

// A file that cannot be opened gives an empty vector, which callers take as a sign that it is
// absent.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct DecodeCase {
    const char* name;
    WavLayout layout;
    int channels;
    std::vector<float> expected;
};

TEST(AudioDecoderTest, WavSampleFormatsDecodeToUnitFloats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes 127/128.
    WavLayout pcm8{.bits = 8, .data = {0, 128, 255}};
    WavLayout pcm16{.data = Pcm16({-32768, 0, 16384})};
    // Three samples, low byte first. 0x800000 is the lowest 24-bit value and gives -1, 0x400000
    // gives 0.5, and 0xFFFFFF has to be read as -1, not as a large positive number.
    WavLayout pcm24{.bits = 24, .data = {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF}};
    WavLayout pcm32{.bits = 32, .data = {0, 0, 0, 0x80, 0, 0, 0, 0x40}};
    WavLayout float32{.format = 3, .bits = 32, .data = Floats({0.25f, -0.75f, nan})};
    WavLayout extensibleFloat{.format = 3, .bits = 32, .extensible = true, .data = Floats({0.5f})};
    WavLayout stereoAfterOddChunk{
        .channels = 2, .data = Pcm16({16384, -16384, 0, 32767}), .chunkBeforeData = {'a', 'b', 'c'}};
    // A 16-bit stereo frame takes 4 bytes. The first four give 16384 and -16384, so 0.5 and -0.5;
    // the fifth starts a frame that never ends and is left out.
    WavLayout trailingPartialFrame{.channels = 2, .data = {0x00, 0x40, 0x00, 0xC0, 0x01}};
    const DecodeCase cases[] = {
        {"unsigned 8-bit", pcm8, 1, {-1.0f, 0.0f, 127.0f / 128.0f}},
        {"16-bit", pcm16, 1, {-1.0f, 0.0f, 0.5f}},
        {"24-bit, sign extended", pcm24, 1, {-1.0f, 0.5f, -1.0f / 8388608.0f}},
        {"32-bit integer", pcm32, 1, {-1.0f, 0.5f}},
        {"32-bit float, NaN silenced", float32, 1, {0.25f, -0.75f, 0.0f}},
        {"extensible float", extensibleFloat, 1, {0.5f}},
        {"stereo after an odd-sized chunk", stereoAfterOddChunk, 2, {0.5f, -0.5f, 0.0f, 32767.0f / 32768.0f}},
        {"trailing partial frame dropped", trailingPartialFrame, 2, {0.5f, -0.5f}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDecodeResult result = AudioDecoder::DecodeWav(BuildWav(c.layout));
        // Has to stop the test on failure, because the lines below dereference result.data.
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.data->channels, c.channels);
        EXPECT_EQ(result.data->frequency, 8000);
        ASSERT_EQ(result.data->samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(result.data->samples[i], c.expected[i]) << i;
    }
}

TEST(AudioDecoderTest, WavLengthFollowsFramesAndRate) {
    WavLayout layout{.channels = 2, .rate = 4000};
    layout.data.resize(4000 * 4 / 2);  // half a second of 16-bit stereo
    AudioDecodeResult result = AudioDecoder::DecodeWav(BuildWav(layout));
    ASSERT_TRUE(result.ok()) << result.error;
    // A frame holds one sample per channel: 8000 bytes at 4 bytes each are 2000 frames, although
    // there are 4000 samples.
    EXPECT_EQ(result.data->FrameCount(), 2000);
    EXPECT_DOUBLE_EQ(result.data->Length(), 0.5);
}

struct RefusalCase {
    const char* name;
    Bytes file;
    // A part of the expected message, so that a case fails if the file is refused for some other
    // reason.
    const char* errorPart;
};

TEST(AudioDecoderTest, MalformedWavIsRefusedWithAReason) {
    const Bytes pcm = Pcm16({1, 2, 3, 4});
    const Bytes whole = BuildWav({.data = pcm});
    // The header still declares 8 bytes of data, but only 5 are left.
    const Bytes truncatedData(whole.begin(), whole.end() - 3);
    Bytes notWave = BuildWav({.data = pcm});
    // Bytes 8 to 11 follow "RIFF" and the size and name the kind of content.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // Several cases set blockAlign by hand so that it does not become a second fault. For 12 bits
    // the computed value would be 1, and the refusal could then be about the block align instead
    // of the bit depth.
    const RefusalCase cases[] = {
        {"empty", {}, "too short"},
        {"not RIFF", Bytes(64, 'x'), "not a RIFF/WAVE"},
        {"RIFF but not WAVE", notWave, "not a RIFF/WAVE"},
        {"no fmt chunk", BuildWav({.withFmt = false, .data = pcm}), "no fmt chunk"},
        {"no data chunk", BuildWav({.withData = false}), "no data chunk"},
        {"fmt chunk too small", BuildWav({.fmtSize = 14, .data = pcm}), "fmt chunk too small"},
        {"data chunk cut short", truncatedData, "declares"},
        {"absurd data size", BuildWav({.data = pcm, .dataSizeField = 0xFFFFFFF0}), "declares 4294967280"},
        {"no channels", BuildWav({.channels = 0, .blockAlign = 2, .data = pcm}), "channel count 0"},
        {"six channels", BuildWav({.channels = 6, .data = Bytes(24)}), "channel count 6"},
        {"zero rate", BuildWav({.rate = 0, .data = pcm}), "sample rate 0"},
        {"absurd rate", BuildWav({.rate = 50'000'000, .data = pcm}), "sample rate 50000000"},
        {"12-bit PCM", BuildWav({.bits = 12, .blockAlign = 2, .data = pcm}), "12 bits"},
        {"64-bit float", BuildWav({.format = 3, .bits = 64, .data = Bytes(16)}), "64 bits"},
        {"ADPCM", BuildWav({.format = 2, .bits = 4, .blockAlign = 1, .data = pcm}), "unsupported encoding 2"},
        {"block align lies", BuildWav({.blockAlign = 3, .data = pcm}), "block align 3"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDecodeResult result = AudioDecoder::DecodeWav(c.file);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
        // rfind with position 0 finds a match only at the very start, so this checks the prefix.
        EXPECT_EQ(result.error.rfind("WAV: ", 0), 0u) << result.error;
    }
}

TEST(AudioDecoderTest, OggVorbisDecodesToTheEncodedTone) {
    const Bytes file = ReadFile(TEST_OGG_PATH);
    if (file.empty()) GTEST_SKIP() << "no Vorbis encoder was available to make " << TEST_OGG_PATH;
    AudioDecodeResult result = AudioDecoder::Decode(file);
    ASSERT_TRUE(result.ok()) << result.error;
    const AudioData& clip = *result.data;
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.frequency, 44100);
    EXPECT_NEAR(clip.Length(), 0.5, 0.03);
    // Away from the edges, a 0.5 amplitude sine has an RMS of 0.5 / sqrt(2) on the left only.
    double left = 0.0, right = 0.0;
    // Only the middle half of the clip is measured, which leaves out its first and last quarter.
    const std::int64_t from = clip.FrameCount() / 4, to = clip.FrameCount() * 3 / 4;
    for (std::int64_t i = from; i < to; ++i) {
        // Samples are interleaved: frame i has its left sample at 2i and its right one at 2i + 1.
        left += double(clip.samples[2 * i]) * clip.samples[2 * i];
        right += double(clip.samples[2 * i + 1]) * clip.samples[2 * i + 1];
    }
    // The expected value is about 0.354. Vorbis is lossy, so the level has a tolerance and the
    // silent right channel need not be exactly zero.
    EXPECT_NEAR(std::sqrt(left / double(to - from)), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_LT(std::sqrt(right / double(to - from)), 0.02);
}

TEST(AudioDecoderTest, BrokenOggIsRefusedWithAReason) {
    Bytes garbage = {'O', 'g', 'g', 'S'};
    // The signature is right, but the bytes after it are a fixed arithmetic pattern, the same on
    // every run.
    for (int i = 0; i < 4000; ++i) garbage.push_back(std::uint8_t(i * 7919 % 251));
    Bytes headerOnly = ReadFile(TEST_OGG_PATH);
    // The minimum matters when the sample file is absent: resizing an empty vector to 200 would
    // fill it with zeros instead of leaving it empty.
    headerOnly.resize(std::min<std::size_t>(headerOnly.size(), 200));
    for (const Bytes& file : {Bytes{}, garbage, headerOnly}) {
        AudioDecodeResult result = AudioDecoder::DecodeOgg(file);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error.rfind("OGG: ", 0), 0u) << result.error;
    }
}

TEST(AudioDecoderTest, EveryTruncationIsDecodedOrRefusedWithoutOverreading) {
    // Run under the sanitizers this catches any read past the given bytes.
    const Bytes wav =
        BuildWav({.channels = 2, .bits = 24, .data = Bytes(60, 0x7F), .chunkBeforeData = {1, 2, 3}});
    // Includes the full size, so the complete file is tried as well.
    for (std::size_t size = 0; size <= wav.size(); ++size) {
        // Each prefix gets a vector of its own, so its end is the end of the data and a sanitizer
        // can notice a read beyond it.
        const Bytes prefix(wav.begin(), wav.begin() + std::ptrdiff_t(size));
        AudioDecodeResult result = AudioDecoder::DecodeWav(prefix);
        // Either outcome is accepted, but a success must have no error text and a refusal must
        // have one.
        EXPECT_EQ(result.ok(), result.error.empty()) << size;
    }
    const Bytes ogg = ReadFile(TEST_OGG_PATH);
    // Steps of 97 bytes keep the number of decodes low. If the sample file is absent, the loop
    // does not run at all.
    for (std::size_t size = 0; size < ogg.size(); size += 97) {
        const Bytes prefix(ogg.begin(), ogg.begin() + std::ptrdiff_t(size));
        AudioDecodeResult result = AudioDecoder::DecodeOgg(prefix);
        EXPECT_EQ(result.ok(), result.error.empty()) << size;
    }
}

TEST(AudioDecoderTest, HostileOggFilesAreRefusedOrStayWithinTheirBound) {
    const std::string dir = std::string(BAKERY_SOURCE_DIR) + "/tests/data/hostile/";
    // Comment lengths overflowing size arithmetic, a null on an error path, a float cast out of
    // range: under the sanitizers, any stray write or read fails this test.
    for (const char* name :
         {"01-ogg-start_decoder-wild-write-216B.ogg", "01b-ogg-start_decoder-heap-overflow-707B.ogg",
          "02-ogg-vorbis_deinit-null-290B.ogg", "03-ogg-setup_malloc-int-overflow-923B.ogg",
          "03b-ogg-float32_unpack-cast-789B.ogg"}) {
        const Bytes file = ReadFile(dir + name);
        // These files are read from the source tree and are not made by an encoder, so an absent
        // one is a failure and not a reason to skip.
        ASSERT_FALSE(file.empty()) << name;
        AudioDecodeResult result = AudioDecoder::Decode(file);
        if (result.ok()) {
            // A file that does decode may give at most its size in bytes times the ratio setting,
            // which ties the memory used to the size of the input.
            EXPECT_LE(result.data->FrameCount(),
                      std::int64_t(file.size()) * AudioDecoder::maxFramesPerFileByte)
                << name;
        } else {
            EXPECT_EQ(result.error.rfind("OGG: ", 0), 0u) << name << ": " << result.error;
        }
    }
    // 71 KB that would decode to a gigabyte of samples.
    AudioDecodeResult bomb = AudioDecoder::Decode(ReadFile(dir + "04-ogg-1GiB-from-71KB.ogg"));
    EXPECT_FALSE(bomb.ok());
    // The message has to quote the size of the file, which shows that the ratio limit refused it
    // and not some other check.
    EXPECT_NE(bomb.error.find("allowed for a file of 71003 bytes"), std::string::npos) << bomb.error;
}

TEST(AudioDecoderTest, TheRatioSettingBoundsDecodedFramesPerFileByte) {
    const Bytes file = ReadFile(TEST_OGG_PATH);
    if (file.empty()) GTEST_SKIP() << "no Vorbis encoder was available to make " << TEST_OGG_PATH;
    const int saved = AudioDecoder::maxFramesPerFileByte;
    // With one frame allowed per byte, the limit equals the file size, which is the number looked
    // for in the message below.
    AudioDecoder::maxFramesPerFileByte = 1;
    AudioDecodeResult result = AudioDecoder::Decode(file);
    // The setting is static and shared with the other tests. It is put back before the checks, and
    // the last check needs the normal value to decode the same file.
    AudioDecoder::maxFramesPerFileByte = saved;
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("frames, more than the " + std::to_string(file.size()) + " allowed"),
              std::string::npos)
        << result.error;
    EXPECT_TRUE(AudioDecoder::Decode(file).ok());
}

TEST(AudioDecoderTest, DecodePicksTheFormatBySignature) {
    EXPECT_TRUE(AudioDecoder::Decode(BuildWav({.data = Pcm16({1})})).ok());
    // These bytes match neither the RIFF nor the OggS signature, so Decode has to refuse them
    // itself.
    AudioDecodeResult unknown = AudioDecoder::Decode(Bytes{'I', 'D', '3', 4, 0, 0});
    EXPECT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error.find("unrecognised format"), std::string::npos);
}

}  // namespace
}  // namespace engine
