/*
 * Turns the bytes of a WAV or Ogg Vorbis file into interleaved float samples, choosing the decoder
 * by the first four bytes. Both decoders check channel count, sample rate and length limits before
 * they fill a clip, and report a refusal as a null clip with a text. WAV data is located by
 * walking its chunks and converted in one pass, while Vorbis data is pulled from VorbisReader in
 * blocks until the stream ends or reaches its frame limit.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/VorbisReader.h"

namespace engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Builds the little-endian value byte by byte, so neither the pointer's alignment nor the
// machine's byte order matters. The caller must make sure the bytes exist.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 128 or more
    // would shift into the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

AudioDecodeResult Fail(const char* kind, const std::string& text) {
    return {nullptr, std::string(kind) + ": " + text};
}

std::string ChunkName(const std::uint8_t* p) {
    std::string name;
    // A damaged file can hold any bytes here, so unprintable ones become '?' to keep the error
    // text readable.
    for (int i = 0; i < 4; ++i) name += (p[i] >= 32 && p[i] < 127) ? char(p[i]) : '?';
    return name;
}

// Non-finite samples would poison every later mix; silence them instead.
float Sanitize(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

struct WavFormat {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// `count` is in samples, not frames, and `out` must have room for all of them. A bit size without
// a case leaves `out` untouched, so DecodeWav checks the size first.
void ConvertPcm(const std::uint8_t* in, std::int64_t count, const WavFormat& fmt, float* out) {
    switch (fmt.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0, 128 becomes 0.0 and
            // 255 becomes about 0.992.
            for (std::int64_t i = 0; i < count; ++i) out[i] = (float(in[i]) - 128.0f) / 128.0f;
            break;
        case 16:
            // The cast to int16 restores the sign: bytes 00 80 read as 0x8000, which is -32768 and
            // becomes -1.0.
            for (std::int64_t i = 0; i < count; ++i)
                out[i] = float(std::int16_t(ReadU16(in + 2 * i))) / 32768.0f;
            break;
        case 24:
            for (std::int64_t i = 0; i < count; ++i) {
                const std::uint8_t* p = in + 3 * i;
                // Place the 24 bits at the top of an int32 so the sign extends by itself.
                std::int32_t v = std::int32_t((std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) |
                                              (std::uint32_t(p[2]) << 24));
                // The right shift brings the value back to 24-bit range with its sign: bytes FF FF
                // FF give -256 at the top of the int32, then -1 after the shift.
                out[i] = float(v >> 8) / 8388608.0f;
            }
            break;
        case 32:
            // 32 is the one size that both encodings share, so the format tag has to decide
            // between them.
            if (fmt.format == FORMAT_FLOAT) {
                for (std::int64_t i = 0; i < count; ++i)
                    out[i] = Sanitize(std::bit_cast<float>(ReadU32(in + 4 * i)));
            } else {
                for (std::int64_t i = 0; i < count; ++i)
                    out[i] = float(double(std::int32_t(ReadU32(in + 4 * i))) / 2147483648.0);
            }
            break;
    }
}

}  // namespace

AudioDecodeResult AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes) {
    const char* kind = "WAV";
    const std::size_t size = bytes.size();
    const std::uint8_t* base = bytes.data();
    // The 12 bytes are "RIFF", a size and "WAVE". This check must come before the comparisons, and
    // it keeps `size - offset` below from wrapping.
    if (size < 12) return Fail(kind, "file too short for a RIFF header (" + std::to_string(size) + " bytes)");
    if (std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0)
        return Fail(kind, "not a RIFF/WAVE file");

    bool haveFormat = false;
    WavFormat fmt;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    // The RIFF size field is often wrong in the wild; the chunks themselves are what must fit.
    std::size_t offset = 12;
    // `offset` never passes `size`, so the unsigned subtraction cannot wrap. Fewer than 8 leftover
    // bytes cannot hold a chunk header and are ignored.
    while (size - offset >= 8) {
        const std::uint8_t* header = base + offset;
        const std::uint32_t chunkSize = ReadU32(header + 4);
        offset += 8;
        // Comparing with the bytes that remain, instead of adding to `offset`, leaves no sum that
        // could overflow.
        if (chunkSize > size - offset) {
            return Fail(kind, "chunk '" + ChunkName(header) + "' declares " + std::to_string(chunkSize) +
                                  " bytes but only " + std::to_string(size - offset) + " remain");
        }
        const std::uint8_t* body = base + offset;
        // The first fmt chunk and the first data chunk win, and later duplicates are skipped like
        // unknown chunks. Either may come first, because nothing is interpreted until the walk is
        // over.
        if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
            if (chunkSize < 16)
                return Fail(kind, "fmt chunk too small (" + std::to_string(chunkSize) + " bytes)");
            fmt.format = ReadU16(body);
            fmt.channels = ReadU16(body + 2);
            fmt.frequency = ReadU32(body + 4);
            fmt.blockAlign = ReadU16(body + 12);
            fmt.bits = ReadU16(body + 14);
            if (fmt.format == FORMAT_EXTENSIBLE) {
                // The sub-format lies past the basic 16 bytes, so the larger size must be
                // confirmed before reading at offset 24.
                if (chunkSize < 40) return Fail(kind, "extensible fmt chunk too small");
                // The sub-format GUID starts with the plain format tag.
                fmt.format = ReadU16(body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0 && !data) {
            data = body;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even size; a missing final pad byte is harmless.
        offset += std::min<std::size_t>(size - offset, std::size_t(chunkSize) + (chunkSize & 1u));
    }
    if (!haveFormat) return Fail(kind, "no fmt chunk");
    if (!data) return Fail(kind, "no data chunk");

    if (fmt.format != FORMAT_PCM && fmt.format != FORMAT_FLOAT)
        return Fail(kind,
                    "unsupported encoding " + std::to_string(fmt.format) + " (integer PCM or float only)");
    if (fmt.channels != 1 && fmt.channels != 2)
        return Fail(kind,
                    "unsupported channel count " + std::to_string(fmt.channels) + " (mono or stereo only)");
    if (fmt.frequency == 0 || fmt.frequency > std::uint32_t(MAX_FREQUENCY))
        return Fail(kind, "sample rate " + std::to_string(fmt.frequency) + " out of range");
    const bool bitsOk = fmt.format == FORMAT_FLOAT
                            ? fmt.bits == 32
                            : (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    if (!bitsOk) return Fail(kind, "unsupported sample size " + std::to_string(fmt.bits) + " bits");
    // For 16-bit stereo this expects 2 * 2 = 4 bytes per frame. With the checks above it also
    // guarantees a non-zero divisor for the frame count.
    if (fmt.blockAlign != fmt.channels * (fmt.bits / 8))
        return Fail(kind, "block align " + std::to_string(fmt.blockAlign) + " does not match " +
                              std::to_string(fmt.channels) + " channels of " + std::to_string(fmt.bits) +
                              " bits");

    // A partial frame at the end (a cut-off write) is dropped rather than refused.
    const std::int64_t frames = std::int64_t(dataSize / fmt.blockAlign);
    // The limit is tested before the samples are allocated. A data chunk of 1003 bytes with 4-byte
    // frames counts as 250 frames; an empty one passes and gives a clip with no samples.
    if (frames > MAX_FRAMES) return Fail(kind, "clip too long (" + std::to_string(frames) + " frames)");

    auto clip = std::make_shared<AudioData>();
    clip->channels = fmt.channels;
    clip->frequency = int(fmt.frequency);
    clip->samples.resize(std::size_t(frames * fmt.channels));
    ConvertPcm(data, frames * fmt.channels, fmt, clip->samples.data());
    return {std::move(clip), {}};
}

AudioDecodeResult AudioDecoder::DecodeOgg(std::span<const std::uint8_t> bytes) {
    const char* kind = "OGG";
    VorbisReader reader;
    std::string error;
    if (!reader.Open(bytes, error)) return Fail(kind, error);
    if (reader.channels() != 1 && reader.channels() != 2)
        return Fail(kind, "unsupported channel count " + std::to_string(reader.channels()) +
                              " (mono or stereo only)");
    if (reader.frequency() <= 0 || reader.frequency() > MAX_FREQUENCY)
        return Fail(kind, "sample rate " + std::to_string(reader.frequency()) + " out of range");

    // A small file must never become a huge allocation: the decoded length is bounded by the
    // length the stream declares and by a ratio to the file's size, whichever is smaller.
    const std::int64_t ratio = std::max(1, maxFramesPerFileByte.load(std::memory_order_relaxed));
    // With a ratio of 50, a 1000-byte file may decode to 50000 frames, unless MAX_FRAMES is lower.
    // The ratio is at least 1, so a zero or negative setting cannot bring the bound to zero.
    const std::int64_t allowed = std::min<std::int64_t>(MAX_FRAMES, std::int64_t(bytes.size()) * ratio);
    const std::int64_t declared = reader.FrameCountHint();
    if (declared > allowed)
        return Fail(kind, "clip declares " + std::to_string(declared) + " frames, more than the " +
                              std::to_string(allowed) + " allowed for a file of " +
                              std::to_string(bytes.size()) + " bytes");
    // A hint of zero or less counts as an undeclared length, and then only the general bound
    // applies.
    const std::int64_t limit = declared > 0 ? declared : allowed;

    auto clip = std::make_shared<AudioData>();
    clip->channels = reader.channels();
    clip->frequency = reader.frequency();
    // Space is reserved only for a declared length, which has passed the bound by now; otherwise
    // the vector grows as blocks arrive.
    if (declared > 0) clip->samples.reserve(std::size_t(declared * clip->channels));
    constexpr int CHUNK_FRAMES = 4096;
    std::vector<float> chunk(std::size_t(CHUNK_FRAMES * clip->channels));
    std::int64_t frames = 0;
    for (;;) {
        const int got = reader.Read(chunk.data(), CHUNK_FRAMES, error);
        // An error midway discards the frames decoded so far, so no partial clip is returned.
        if (got < 0) return Fail(kind, error);
        if (got == 0) break;
        // An undeclared length, or pages that outrun it, stop at the bound instead of growing.
        if (frames + got > limit) {
            // The two cases end differently: an undeclared length is refused, a declared one is
            // cut to size. With 10000 declared frames and full blocks of 4096, the third block
            // starts at 8192 and only 1808 of its frames are kept.
            if (declared <= 0)
                return Fail(kind, "clip decodes to more than the " + std::to_string(allowed) +
                                      " frames allowed for a file of " + std::to_string(bytes.size()) +
                                      " bytes");
            const int kept = int(limit - frames);
            for (int i = 0; i < kept * clip->channels; ++i)
                clip->samples.push_back(Sanitize(chunk[std::size_t(i)]));
            frames = limit;
            break;
        }
        frames += got;
        // `got` counts frames, so the number of floats to copy is that times the channels.
        for (int i = 0; i < got * clip->channels; ++i)
            clip->samples.push_back(Sanitize(chunk[std::size_t(i)]));
    }
    // Unlike an empty WAV data chunk, a Vorbis stream without frames is an error.
    if (frames == 0) return Fail(kind, "stream holds no decodable audio");
    return {std::move(clip), {}};
}

AudioDecodeResult AudioDecoder::Decode(std::span<const std::uint8_t> bytes) {
    // The length test comes first because the comparison reads four bytes; shorter input falls
    // through to the error.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes);
    return {nullptr, "audio: unrecognised format (WAV or Ogg Vorbis expected)"};
}

}  // namespace engine
