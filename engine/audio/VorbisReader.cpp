/*
 * Decodes an Ogg Vorbis stream held in memory into interleaved float frames through libvorbisfile.
 * Open wraps the bytes in a MemoryFile, hands the library callbacks that read and seek in it, and
 * records the channel count and rate; Read then pulls frames until it returns 0 at the end or -1
 * with an error. The bytes are viewed, not copied, so they must outlive the reader's use of the
 * stream.
 */
#include "engine/audio/VorbisReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

// The bytes in memory seen as a file through libvorbisfile's callbacks.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Follows fread: only whole items are copied. With 10 bytes left, a request for 5 items of 4 bytes
// copies 8 bytes and returns 2.
size_t ReadBytes(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0 || count == 0) return 0;
    const std::size_t left = file->bytes.size() - file->at;
    const std::size_t items = std::min(count, left / size);
    if (items) std::memcpy(out, file->bytes.data() + file->at, items * size);
    file->at += items * size;
    return items;
}

// Follows fseek: 0 on success, -1 with the position unchanged. In a file of 100 bytes at position
// 40, moving on by 60 reaches the end and by 61 is refused.
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = ogg_int64_t(file->at);
    else if (whence == SEEK_END)
        base = ogg_int64_t(file->bytes.size());
    else if (whence != SEEK_SET)
        return -1;
    // Compare before adding: a hostile offset must not overflow the sum.
    if (offset < -base || offset > ogg_int64_t(file->bytes.size()) - base) return -1;
    file->at = std::size_t(base + offset);
    return 0;
}

long TellBytes(void* source) {
    return long(static_cast<MemoryFile*>(source)->at);
}

std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis stream";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "invalid Vorbis header";
        case OV_EREAD:
            return "stream cannot be read";
        default:
            return "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
    }
}

}  // namespace

// The library keeps a pointer to `file`, so both live in one heap object whose address stays the
// same when the unique_ptr is moved.
struct VorbisReader::Stream {
    MemoryFile file;
    OggVorbis_File vf{};
    bool open = false;
    ~Stream() {
        if (open) ov_clear(&vf);
    }
};

VorbisReader::VorbisReader() = default;
VorbisReader::~VorbisReader() = default;

bool VorbisReader::Open(std::span<const std::uint8_t> bytes, std::string& error) {
    // Dropped first, so that after a failed Open both Read and FrameCountHint return 0 instead of
    // serving the old stream.
    stream_.reset();
    if (bytes.empty()) {
        error = "empty data";
        return false;
    }
    auto stream = std::make_unique<Stream>();
    stream->file.bytes = bytes;
    // No close callback, as the bytes belong to the caller.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (int code = ov_open_callbacks(&stream->file, &stream->vf, nullptr, 0, callbacks); code != 0) {
        // ov_open_callbacks clears what it set up when it fails.
        error = OpenError(code);
        return false;
    }
    // Set before the checks below, so that an early return still runs ov_clear.
    stream->open = true;
    const vorbis_info* info = ov_info(&stream->vf, -1);
    if (!info) {
        error = "stream has no Vorbis information header";
        return false;
    }
    channels_ = info->channels;
    // The library's rate is a long; one that is not positive or does not fit an int is stored as
    // 0.
    frequency_ = info->rate > 0 && info->rate <= 0x7FFFFFFF ? int(info->rate) : 0;
    stream_ = std::move(stream);
    return true;
}

std::int64_t VorbisReader::FrameCountHint() const {
    if (!stream_) return 0;
    const ogg_int64_t total = ov_pcm_total(&stream_->vf, -1);
    // The library reports failure as a negative total, which becomes 0 here.
    return total > 0 ? std::int64_t(total) : 0;
}

int VorbisReader::Read(float* out, int maxFrames, std::string& error) {
    if (!stream_ || maxFrames <= 0 || channels_ <= 0) return 0;
    // A hole in the stream (OV_HOLE) is skipped as the library suggests; anything else ends it.
    for (int holes = 0;; ++holes) {
        float** planes = nullptr;
        int section = 0;
        const long got = ov_read_float(&stream_->vf, &planes, maxFrames, &section);
        // One call skips up to 64 holes; the 65th ends the read with an error, which bounds the
        // loop on a badly damaged stream.
        if (got == OV_HOLE && holes < 64) continue;
        if (got < 0) {
            error = got == OV_HOLE ? "stream has too many gaps" : "stream data is corrupt";
            return -1;
        }
        // A chained stream may change its layout between sections; only the first one is played.
        const vorbis_info* info = ov_info(&stream_->vf, section);
        if (got > 0 && (!info || info->channels != channels_)) {
            error = "chained stream changes its channel count";
            return -1;
        }
        const int frames = int(std::min<long>(got, maxFrames));
        // The library gives one array per channel; these are interleaved, so stereo frame 3 lands
        // in out[6] and out[7]. `out` needs room for maxFrames times the channel count.
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels_; ++c) out[f * channels_ + c] = planes[c][f];
        return frames;
    }
}

}  // namespace engine
