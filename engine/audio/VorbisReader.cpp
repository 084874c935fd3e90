#include "engine/audio/VorbisReader.h"

#include <climits>
#include <vector>

#include <stb_vorbis.h>

namespace engine {

namespace {
// The decoder works inside one arena of ours instead of the heap: its error paths cannot leak,
// and a header asking for absurd tables fails as out of memory instead of allocating them.
constexpr int FIRST_ARENA_BYTES = 256 << 10;
constexpr int MAX_ARENA_BYTES = 32 << 20;
}  // namespace

struct VorbisReader::Stream {
    std::vector<char> arena;
    stb_vorbis* handle = nullptr;
    ~Stream() {
        if (handle) stb_vorbis_close(handle);
    }
};

VorbisReader::VorbisReader() = default;
VorbisReader::~VorbisReader() = default;

bool VorbisReader::Open(std::span<const std::uint8_t> bytes, std::string& error) {
    stream_.reset();
    if (bytes.empty()) {
        error = "empty data";
        return false;
    }
    if (bytes.size() > std::size_t(INT_MAX)) {
        error = "data too large";
        return false;
    }
    auto stream = std::make_unique<Stream>();
    int code = 0;
    for (int size = FIRST_ARENA_BYTES; size <= MAX_ARENA_BYTES; size *= 2) {
        stream->arena.assign(std::size_t(size), 0);
        stb_vorbis_alloc arena{stream->arena.data(), size};
        stream->handle = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, &arena);
        if (stream->handle || code != VORBIS_outofmem) break;
    }
    if (!stream->handle) {
        error = code == VORBIS_outofmem
                    ? std::string("stream needs more decoder memory than allowed")
                    : "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
        return false;
    }
    stream_ = std::move(stream);
    stb_vorbis_info info = stb_vorbis_get_info(stream_->handle);
    channels_ = info.channels;
    frequency_ = int(info.sample_rate);
    return true;
}

std::int64_t VorbisReader::FrameCountHint() const {
    if (!stream_) return 0;
    return std::int64_t(stb_vorbis_stream_length_in_samples(stream_->handle));
}

int VorbisReader::Read(float* out, int maxFrames) {
    if (!stream_ || maxFrames <= 0 || channels_ <= 0) return 0;
    return stb_vorbis_get_samples_float_interleaved(stream_->handle, channels_, out, maxFrames * channels_);
}

}  // namespace engine
