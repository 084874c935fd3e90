/*
 * Turns a local video file into RGBA frames and, on request, one block of interleaved float sound,
 * using FFmpeg. Open resolves the path, checks the file and builds a State, which is installed
 * only once all of it has succeeded; DecodeNextFrame then loops between demuxer and decoder until
 * a picture comes out, and scales it. Rewind readies the same State for another pass, while
 * DecodeAudio uses a demuxer and codec of its own. Failures go through Fail into error_, and the
 * getters answer with zero values while no State exists.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// About half an hour at 48 kHz; a longer track is refused rather than filling memory.
constexpr std::int64_t MAX_AUDIO_FRAMES = std::int64_t(48000) * 60 * 30;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Converts a timestamp counted in the given time base to seconds; a missing one counts as 0. With
// base 1/90000, 180000 gives 2.0.
double Seconds(std::int64_t value, AVRational base) {
    return value == AV_NOPTS_VALUE ? 0.0 : double(value) * av_q2d(base);
}

// Returns -1 for anything but a hex digit, which lets ResolvePath leave a stray '%' alone.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A path from a plain path or a file:// URL; empty with `error` set for anything else.
std::string ResolvePath(const std::string& input, std::string& error) {
    if (input.empty()) {
        error = "empty video path";
        return {};
    }
    // A shorter input gives a shorter prefix, which simply fails the comparison. The scheme
    // matches in upper or lower case.
    std::string prefix = input.substr(0, 7);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (prefix != "file://") {
        if (input.find("://") != std::string::npos) {
            error = "unsupported video URL (local files only): " + input;
            return {};
        }
        return input;
    }
    std::string rest = input.substr(7);
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two hex digits after it: "%20" becomes 2 * 16 + 0 = 32, a space, while
        // "100%" and "%zz" are copied as they stand.
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            path += char(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    // A relative path or a host other than localhost leaves no leading slash and is refused.
    if (path.empty() || path[0] != '/') {
        error = "malformed file URL: " + input;
        return {};
    }
    return path;
}

// A demuxer whose every blocking call gives up once its deadline has passed.
struct Demuxer {
    AVFormatContext* context = nullptr;
    // Must be renewed before each blocking call: one left over from an earlier call would abort
    // the new call at once.
    Clock::time_point deadline;

    Demuxer() = default;
    // The context keeps a pointer to this object for Interrupt, so a Demuxer has to stay at its
    // address.
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;
    ~Demuxer() {
        if (context) avformat_close_input(&context);
    }

    // FFmpeg polls this during blocking work; a 1 makes the call in progress return with an error.
    static int Interrupt(void* opaque) {
        return Clock::now() > static_cast<Demuxer*>(opaque)->deadline ? 1 : 0;
    }

    bool Open(const std::string& path, std::string& error) {
        context = avformat_alloc_context();
        if (!context) {
            error = "out of memory";
            return false;
        }
        context->interrupt_callback.callback = &Demuxer::Interrupt;
        context->interrupt_callback.opaque = this;
        // One deadline covers both opening the file and probing its streams below.
        deadline = Clock::now() + VideoDecoder::OPEN_DEADLINE;
        AVDictionary* options = nullptr;
        // A crafted playlist must not make the demuxer fetch other files or the network.
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        int result = avformat_open_input(&context, path.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (result < 0) {
            context = nullptr;  // freed by avformat_open_input
            error = Clock::now() > deadline ? "timed out opening the file"
                                            : "unreadable file (" + AvError(result) + ")";
            return false;
        }
        result = avformat_find_stream_info(context, nullptr);
        // Here the context still exists and the destructor closes it, unlike after a failed open.
        if (result < 0) {
            error = "no readable streams (" + AvError(result) + ")";
            return false;
        }
        return true;
    }

    // Each packet gets a fresh deadline, so a long file may take its time as long as no single
    // read stalls. Negative at the end of the file, on an error or on a timeout.
    int Read(AVPacket* packet) {
        deadline = Clock::now() + VideoDecoder::READ_DEADLINE;
        return av_read_frame(context, packet);
    }
};

// These deleters let the early returns in Open and DecodeAudio release their FFmpeg objects
// without cleanup code.
struct CodecDeleter {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
struct SwsDeleter {
    void operator()(SwsContext* sws) const { sws_freeContext(sws); }
};
struct SwrDeleter {
    void operator()(SwrContext* swr) const { swr_free(&swr); }
};

// Null with `error` set on failure. The text leaves out the file, because callers pass it to Fail,
// which adds the path.
CodecPtr OpenDecoder(const AVStream* stream, std::string& error) {
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        error = std::string("no decoder for codec ") + avcodec_get_name(stream->codecpar->codec_id);
        return nullptr;
    }
    CodecPtr codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    // hardware_concurrency may report 0, which the clamp lifts to 1; a machine with 16 threads
    // gets 4.
    codec->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (int result = avcodec_open2(codec.get(), decoder, nullptr); result < 0) {
        error = "cannot open the decoder (" + AvError(result) + ")";
        return nullptr;
    }
    return codec;
}

}  // namespace

// Everything tied to one open file, so that Close can drop it as a whole. The demuxer is declared
// first and therefore destroyed last, after the codec and the buffers.
struct VideoDecoder::State {
    Demuxer demuxer;
    CodecPtr codec;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, SwsDeleter> scaler;
    int videoIndex = -1;
    int audioIndex = -1;
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    double duration = 0.0;
    std::int64_t frameCount = 0;
    int audioChannels = 0;
    int audioFrequency = 0;
    // Set when the flush packet is sent; from then on no more packets are read.
    bool draining = false;
    // Stays set until Rewind or a new Open.
    bool endOfStream = false;
    double frameTime = 0.0;

    AVStream* stream() const { return demuxer.context->streams[videoIndex]; }
};

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

// Returns false so that callers can write `return Fail(...)`. Open sets path_ before its first
// failure, so the message can name the file.
bool VideoDecoder::Fail(std::string message) {
    error_ = "video '" + path_ + "': " + std::move(message);
    return false;
}

bool VideoDecoder::Open(const std::string& pathOrUrl) {
    // Every failure comes back as error(); FFmpeg's own chatter on standard error would only
    // repeat it, from whichever thread it happened on.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    Close();
    error_.clear();
    std::string problem;
    path_ = ResolvePath(pathOrUrl, problem);
    if (path_.empty()) {
        // Keeps the caller's own text for the message, as there is no resolved path to show.
        path_ = pathOrUrl;
        return Fail(problem);
    }
    // Only regular files: a FIFO or a device could block inside open() where no deadline reaches.
    std::error_code ec;
    const auto status = std::filesystem::status(path_, ec);
    if (ec || !std::filesystem::exists(status)) return Fail("no such file");
    if (!std::filesystem::is_regular_file(status)) return Fail("not a regular file");
    // On failure file_size returns a huge value rather than 0, hence the check of ec after the
    // call.
    if (std::filesystem::file_size(path_, ec) == 0 || ec) return Fail("empty file");

    // Built aside: each early return below frees it and leaves the decoder closed.
    auto state = std::make_unique<State>();
    if (!state->frame || !state->packet) return Fail("out of memory");
    if (!state->demuxer.Open(path_, problem)) return Fail(problem);
    AVFormatContext* format = state->demuxer.context;
    state->videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (state->videoIndex < 0) return Fail("no video stream");
    AVStream* stream = format->streams[state->videoIndex];
    state->codec = OpenDecoder(stream, problem);
    if (!state->codec) return Fail(problem);
    state->width = state->codec->width;
    state->height = state->codec->height;
    // The limit also bounds the frame buffer: 8192 x 8192 pixels at 4 bytes are 256 MiB.
    if (state->width <= 0 || state->height <= 0 || state->width > MAX_DIMENSION ||
        state->height > MAX_DIMENSION)
        return Fail("unusable frame size " + std::to_string(state->width) + "x" +
                    std::to_string(state->height));
    state->frameRate = av_q2d(av_guess_frame_rate(format, stream, nullptr));
    // The negated comparison turns NaN into 0 too, which `<= 0` would let through.
    if (!(state->frameRate > 0.0)) state->frameRate = 0.0;
    // The stream counts in its own time base, the container in units of 1 / AV_TIME_BASE: 2500000
    // there means 2.5 seconds.
    state->duration = stream->duration != AV_NOPTS_VALUE   ? Seconds(stream->duration, stream->time_base)
                      : format->duration != AV_NOPTS_VALUE ? double(format->duration) / AV_TIME_BASE
                                                           : 0.0;
    state->frameCount = stream->nb_frames > 0 ? stream->nb_frames : 0;
    // Passing the video stream's index favours sound that belongs to it. A missing track comes
    // back as a negative error code, which is stored as plain -1.
    state->audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, state->videoIndex, nullptr, 0);
    if (state->audioIndex >= 0) {
        const AVCodecParameters* audio = format->streams[state->audioIndex]->codecpar;
        state->audioChannels = audio->ch_layout.nb_channels;
        state->audioFrequency = audio->sample_rate;
    } else {
        state->audioIndex = -1;
    }
    state_ = std::move(state);
    return true;
}

void VideoDecoder::Close() {
    state_.reset();
}

bool VideoDecoder::isOpen() const {
    return state_ != nullptr;
}
int VideoDecoder::width() const {
    return state_ ? state_->width : 0;
}
int VideoDecoder::height() const {
    return state_ ? state_->height : 0;
}
double VideoDecoder::frameRate() const {
    return state_ ? state_->frameRate : 0.0;
}
double VideoDecoder::duration() const {
    return state_ ? state_->duration : 0.0;
}
std::int64_t VideoDecoder::frameCount() const {
    return state_ ? state_->frameCount : 0;
}
bool VideoDecoder::hasAudio() const {
    return state_ && state_->audioIndex >= 0;
}
int VideoDecoder::audioChannels() const {
    return state_ ? state_->audioChannels : 0;
}
int VideoDecoder::audioFrequency() const {
    return state_ ? state_->audioFrequency : 0;
}
double VideoDecoder::frameTime() const {
    return state_ ? state_->frameTime : 0.0;
}
// A closed decoder counts as ended, so a loop that runs until the end stops.
bool VideoDecoder::endOfStream() const {
    return !state_ || state_->endOfStream;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants input, since a
// packet may yield no frame or several. The size of `rgba` follows the size found by Open, not
// that of the single frame.
bool VideoDecoder::DecodeNextFrame(std::vector<std::uint8_t>& rgba) {
    if (!state_) return Fail("not open");
    State& s = *state_;
    if (s.endOfStream) return false;
    for (;;) {
        int result = avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (result == 0) break;
        if (result == AVERROR_EOF) {
            s.endOfStream = true;
            return false;
        }
        if (result != AVERROR(EAGAIN)) {
            // Later calls then return false without decoding, until Rewind or Open.
            s.endOfStream = true;
            return Fail("decode failed (" + AvError(result) + ")");
        }
        if (s.draining) {
            // The decoder wants input after the flush packet: nothing more will come out.
            s.endOfStream = true;
            return false;
        }
        result = s.demuxer.Read(s.packet.get());
        if (result < 0) {
            // End of file, a read error or the deadline: flush out what the decoder still holds.
            s.draining = true;
            // A null packet starts the drain: decoders hold frames back for reordering, and the
            // loop collects them until AVERROR_EOF.
            avcodec_send_packet(s.codec.get(), nullptr);
            continue;
        }
        if (s.packet->stream_index == s.videoIndex) {
            // A corrupt packet is skipped; the decoder resynchronises on the next key frame.
            avcodec_send_packet(s.codec.get(), s.packet.get());
        }
        // The packet is reused for the next read, so its data has to be released, also when it
        // belongs to another stream.
        av_packet_unref(s.packet.get());
    }

    AVFrame* frame = s.frame.get();
    // sws_getCachedContext takes over the old context and either returns it or, if the parameters
    // changed, frees it and makes a new one; hence release() before reset(). A stream that changes
    // size midway is scaled to the size Open found.
    s.scaler.reset(sws_getCachedContext(s.scaler.release(), frame->width, frame->height,
                                        AVPixelFormat(frame->format), s.width, s.height, AV_PIX_FMT_RGBA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!s.scaler) {
        av_frame_unref(frame);
        return Fail("cannot convert frames of this pixel format");
    }
    const int stride = s.width * 4;
    rgba.resize(std::size_t(stride) * std::size_t(s.height));
    // Writing from the last row upwards with a negative stride puts the top of the picture at
    // the highest row: row 0 is the bottom, as textures expect.
    std::uint8_t* destination[4] = {rgba.data() + std::size_t(stride) * std::size_t(s.height - 1), nullptr,
                                    nullptr, nullptr};
    // For 4 x 3 pixels the stride is 16: the top row goes to byte 32, the next to 16 and the last
    // to 0.
    int destinationStride[4] = {-stride, 0, 0, 0};
    sws_scale(s.scaler.get(), frame->data, frame->linesize, 0, frame->height, destination, destinationStride);
    const AVStream* stream = s.stream();
    // Streams need not begin at timestamp 0. With start 9000 and base 1/90000, a frame at 99000
    // has the time 1.0.
    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const std::int64_t pts = frame->best_effort_timestamp;
    // A frame without a timestamp keeps the previous time; one before the start is held at 0.
    s.frameTime =
        pts == AV_NOPTS_VALUE ? s.frameTime : std::max(0.0, Seconds(pts - start, stream->time_base));
    av_frame_unref(frame);
    return true;
}

bool VideoDecoder::Rewind() {
    if (!state_) return Fail("not open");
    State& s = *state_;
    const AVStream* stream = s.stream();
    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // The last Read may lie long back, and its expired deadline would make the seek fail.
    s.demuxer.deadline = Clock::now() + READ_DEADLINE;
    if (av_seek_frame(s.demuxer.context, s.videoIndex, start, AVSEEK_FLAG_BACKWARD) < 0) {
        // Open assigns path_ while it still uses its argument by reference, so it gets a copy.
        const std::string path = path_;
        return Open(path);
    }
    // Drops frames from before the seek; a drained decoder also takes no packets until it is
    // flushed.
    avcodec_flush_buffers(s.codec.get());
    s.draining = false;
    s.endOfStream = false;
    s.frameTime = 0.0;
    return true;
}

bool VideoDecoder::DecodeAudio(VideoAudioTrack& track) {
    track = {};
    if (!state_) return Fail("not open");
    if (state_->audioIndex < 0) return Fail("no audio track");
    std::string problem;
    Demuxer demuxer;
    if (!demuxer.Open(path_, problem)) return Fail(problem);
    const int index = state_->audioIndex;
    // The file is read anew and may have changed since Open, so the index is checked again.
    if (index >= int(demuxer.context->nb_streams)) return Fail("audio track vanished");
    CodecPtr codec = OpenDecoder(demuxer.context->streams[index], problem);
    if (!codec) return Fail("audio: " + problem);

    AVChannelLayout inLayout{};
    // Some files give a channel count but no speaker order. The resampler needs one, so the
    // default for that count is used, such as stereo for 2.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, std::max(1, codec->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &codec->ch_layout);
    AVChannelLayout outLayout{};
    // Mono stays mono and everything else becomes stereo: 6 channels are mixed down to 2. The
    // sample rate is unchanged.
    av_channel_layout_default(&outLayout, inLayout.nb_channels == 1 ? 1 : 2);
    SwrContext* rawSwr = nullptr;
    int result = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_FLT, codec->sample_rate, &inLayout,
                                     codec->sample_fmt, codec->sample_rate, 0, nullptr);
    // Owned before the checks, so each return frees it; the layouts have to be released by hand on
    // both paths.
    std::unique_ptr<SwrContext, SwrDeleter> swr(rawSwr);
    av_channel_layout_uninit(&inLayout);
    if (result < 0 || !swr || swr_init(swr.get()) < 0) {
        av_channel_layout_uninit(&outLayout);
        return Fail("audio: cannot convert its sample format");
    }
    track.channels = outLayout.nb_channels;
    track.frequency = codec->sample_rate;
    av_channel_layout_uninit(&outLayout);
    if (track.frequency <= 0) return Fail("audio: no sample rate");

    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    std::vector<float> converted;
    // Converts one decoded frame or, given null, drains what the resampler still holds. False on a
    // conversion error or once the track is longer than MAX_AUDIO_FRAMES.
    auto append = [&](const AVFrame* in) -> bool {
        // An upper bound, counted per channel. swr_convert returns the real number: 1024 with 2
        // channels appends 2048 floats.
        const int capacity = swr_get_out_samples(swr.get(), in ? in->nb_samples : 0);
        if (capacity <= 0) return true;
        converted.resize(std::size_t(capacity) * std::size_t(track.channels));
        std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
        const int got = swr_convert(swr.get(), out, capacity,
                                    in ? const_cast<const std::uint8_t**>(in->extended_data) : nullptr,
                                    in ? in->nb_samples : 0);
        if (got < 0) return false;
        track.samples.insert(track.samples.end(), converted.begin(),
                             converted.begin() + std::ptrdiff_t(got) * track.channels);
        return std::int64_t(track.samples.size()) / track.channels <= MAX_AUDIO_FRAMES;
    };
    auto receiveAll = [&]() -> bool {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            const bool ok = append(frame.get());
            av_frame_unref(frame.get());
            if (!ok) return false;
        }
        return true;
    };
    while (demuxer.Read(packet.get()) >= 0) {
        const bool mine = packet->stream_index == index;
        if (mine) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        // The decoder is emptied after each packet; otherwise it would fill up and refuse the next
        // one.
        if (mine && !receiveAll()) {
            track = {};
            return Fail("audio: track too long or unconvertible");
        }
    }
    // The decoder is drained before the resampler, because its last frames still have to pass
    // through the resampler.
    avcodec_send_packet(codec.get(), nullptr);
    if (!receiveAll() || !append(nullptr)) {
        track = {};
        return Fail("audio: track too long or unconvertible");
    }
    // One NaN or infinite sample would spoil whatever it is later summed with.
    for (float& sample : track.samples)
        if (!std::isfinite(sample)) sample = 0.0f;
    return true;
}

}  // namespace engine
