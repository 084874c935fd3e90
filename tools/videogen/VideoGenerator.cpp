/*
 * Draws a slide show from art descriptions and encodes it with FFmpeg into an MP4. Generate reads
 * the description file, checks each output path and hands each accepted entry to Encode. Encode
 * checks the settings, renders all slides at one size, then has Compose blend them into RGB frames
 * that are converted to YUV and encoded; the optional tone follows once the video is flushed. An
 * Encoder object holds the FFmpeg state of one encode, and its Drain moves finished packets into
 * the file. The result is built under a temporary name and renamed at the end.
 */
#include "tools/videogen/VideoGenerator.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/artgen/ArtGenerator.h"

namespace videogen {

namespace {

std::string AvError(int code) {
    char text[256] = "";
    av_strerror(code, text, sizeof text);
    return text;
}

// Owns every FFmpeg object of one encode, so each early return frees them.
struct Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    // The streams belong to `format` and go with it, so the destructor does not free them
    // separately.
    AVStream* videoStream = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    // Set once avio_open has succeeded; the destructor closes `format->pb` only then.
    bool fileOpen = false;

    // The file must be closed before `format` is freed, because the handle is reached through it.
    // The FFmpeg free functions called without a check accept null, so a half-built Encoder can be
    // destroyed too.
    ~Encoder() {
        if (sws) sws_freeContext(sws);
        av_frame_free(&frame);
        av_frame_free(&samples);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (fileOpen) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Writes every packet the encoder has ready. EAGAIN (it wants more input) and EOF (it is fully
    // flushed) are the normal ways to stop and return 0; other negative codes are passed on.
    int Drain(AVCodecContext* codec, AVStream* stream) {
        int result;
        while ((result = avcodec_receive_packet(codec, packet)) == 0) {
            // Encoder timestamps count in the codec's time base, but the muxer may pick another
            // for the stream when the header is written. With a stream time base of 1/12800, frame
            // 3 at 25 fps goes from 3 to 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (int w = av_interleaved_write_frame(format, packet); w < 0) return w;
        }
        return (result == AVERROR(EAGAIN) || result == AVERROR_EOF) ? 0 : result;
    }

    // Adds a stream for a codec context whose settings are already filled in, and opens the
    // encoder. Returns a negative FFmpeg code on failure.
    int Open(AVCodecContext* codec, const AVCodec* encoder, AVStream*& stream) {
        stream = avformat_new_stream(format, nullptr);
        if (!stream) return AVERROR(ENOMEM);
        // Must come before avcodec_open2: the flag makes the encoder put its headers in extradata,
        // where the MP4 container wants them, instead of in the packets.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int r = avcodec_open2(codec, encoder, nullptr); r < 0) return r;
        stream->time_base = codec->time_base;
        // Copied after opening, since the extradata does not exist earlier.
        return avcodec_parameters_from_context(stream->codecpar, codec);
    }
};

// A value of the wrong type counts as missing: "fps": "30" as a string gives the fallback of 25.
double NumberOr(const nlohmann::json& object, const char* key, double fallback) {
    auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>() : fallback;
}

// The slide-show frame at time t (seconds), RGB24 rows top-down.
void Compose(const std::vector<engine::Image>& slides, double t, double seconds, double fade,
             double crossfade, std::vector<std::uint8_t>& rgb) {
    // Relies on at least one slide and on all slides having the same size, both of which Encode
    // ensures.
    const int width = slides[0].Width();
    const int height = slides[0].Height();
    const double span = seconds / double(slides.size());
    // With 3 slides in 2.4 s the span is 0.8, so t = 1.0 falls 0.2 s into slide 1. The min keeps
    // rounding from producing an index past the last slide.
    int current = std::min(int(t / span), int(slides.size()) - 1);
    double intoSlide = t - span * current;
    int previous = -1;
    double mix = 1.0;  // weight of `current`
    // The blend takes up the start of the later slide, so the first slide has none. At 0.2 s into
    // a crossfade of 0.4, both slides weigh 0.5.
    if (current > 0 && intoSlide < crossfade) {
        previous = current - 1;
        mix = intoSlide / crossfade;
    }
    double brightness = 1.0;
    // The first frame is black, but the last need not be: with 2.4 s, 25 fps and a fade of 0.4, it
    // lies at 2.36 s and keeps a brightness of 0.1.
    if (fade > 0) brightness = std::clamp(std::min(t / fade, (seconds - t) / fade), 0.0, 1.0);
    for (int y = 0; y < height; ++y) {
        const int imageRow = height - 1 - y;  // engine images keep row 0 at the bottom
        for (int x = 0; x < width; ++x) {
            engine::Color32 a = slides[size_t(current)].GetPixel(x, imageRow);
            engine::Color32 b = previous >= 0 ? slides[size_t(previous)].GetPixel(x, imageRow) : a;
            std::uint8_t* p = &rgb[size_t((y * width + x) * 3)];
            const std::uint8_t channelsA[3] = {a.r, a.g, a.b};
            const std::uint8_t channelsB[3] = {b.r, b.g, b.b};
            for (int c = 0; c < 3; ++c) {
                // Alpha plays no part here. Channels 200 and 100 at mix 0.5 and brightness 0.5
                // give 75.
                double value = (channelsA[c] * mix + channelsB[c] * (1.0 - mix)) * brightness;
                p[c] = std::uint8_t(std::clamp(value, 0.0, 255.0));
            }
        }
    }
}

}  // namespace

bool VideoGenerator::Encode(const nlohmann::json& video, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!video.is_object()) return fail("a video entry must be an object");
    const int width = int(NumberOr(video, "width", 0));
    const int height = int(NumberOr(video, "height", 0));
    const int fps = int(NumberOr(video, "fps", 25));
    const double seconds = NumberOr(video, "seconds", 0);
    const double fade = NumberOr(video, "fade", 0.3);
    const double crossfade = NumberOr(video, "crossfade", 0.3);
    // The 4:2:0 pixel formats used below store colour at half the width and height, hence the even
    // sizes. A missing size arrives as 0 and is refused here as well.
    if (width < 16 || height < 16 || width % 2 || height % 2)
        return fail("width and height: even numbers from 16");
    if (fps < 1 || fps > 60) return fail("fps: 1 to 60");
    if (seconds <= 0 || seconds > 30) return fail("seconds: above 0, at most 30");
    auto frames = video.find("frames");
    if (frames == video.end() || !frames->is_array() || frames->empty())
        return fail("frames: a non-empty list of art images");

    std::vector<engine::Image> slides;
    for (size_t i = 0; i < frames->size(); ++i) {
        // A copy, because the size and output are changed below while `video` is const.
        nlohmann::json art = (*frames)[i];
        if (!art.is_object()) return fail("frames[" + std::to_string(i) + "]: expected an art image object");
        // Overrides any size the entry gives, so that Compose can read the same pixel position
        // from two slides.
        art["width"] = width;
        art["height"] = height;
        if (!art.contains("output")) art["output"] = "frame.png";
        std::string artError;
        auto image = artgen::ArtGenerator::Render(art, &artError);
        if (!image) return fail("frames[" + std::to_string(i) + "]: " + artError);
        slides.push_back(std::move(*image));
    }

    const std::string temporary = path + ".part";
    {
        // The enclosing block matters: leaving it runs the destructor, which closes the file
        // before the rename below.
        Encoder e;
        // The format is named outright because the ".part" ending gives FFmpeg nothing to guess it
        // from.
        if (int r = avformat_alloc_output_context2(&e.format, nullptr, "mp4", temporary.c_str()); r < 0)
            return fail("mp4 muxer: " + AvError(r));
        const AVCodec* videoEncoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!videoEncoder) videoEncoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        if (!videoEncoder) return fail("this FFmpeg has neither an MPEG-4 nor a Motion JPEG encoder");
        e.video = avcodec_alloc_context3(videoEncoder);
        e.video->width = width;
        e.video->height = height;
        // One tick per frame, which lets the frame index serve as the timestamp.
        e.video->time_base = AVRational{1, fps};
        e.video->framerate = AVRational{fps, 1};
        e.video->pix_fmt = videoEncoder->id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        // At most one second between key frames, which keeps seeking quick.
        e.video->gop_size = fps;
        e.video->max_b_frames = 0;
        // Asks for constant quality instead of a target bit rate; FF_QP2LAMBDA converts the
        // quantiser 3 to the units of `global_quality`.
        e.video->flags |= AV_CODEC_FLAG_QSCALE;
        e.video->global_quality = FF_QP2LAMBDA * 3;
        if (int r = e.Open(e.video, videoEncoder, e.videoStream); r < 0)
            return fail("video encoder: " + AvError(r));

        auto tone = video.find("tone");
        const AVCodec* audioEncoder = nullptr;
        // Without a tone object, or when neither audio encoder exists, `e.audio` stays null and
        // the video is written without a sound track.
        if (tone != video.end() && tone->is_object()) {
            audioEncoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
            if (!audioEncoder) audioEncoder = avcodec_find_encoder(AV_CODEC_ID_MP2);
        }
        const int rate = 44100;
        if (audioEncoder) {
            e.audio = avcodec_alloc_context3(audioEncoder);
            e.audio->sample_rate = rate;
            e.audio->sample_fmt =
                audioEncoder->id == AV_CODEC_ID_AAC ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&e.audio->ch_layout, 1);
            e.audio->bit_rate = 64000;
            e.audio->time_base = AVRational{1, rate};
            if (int r = e.Open(e.audio, audioEncoder, e.audioStream); r < 0)
                return fail("audio encoder: " + AvError(r));
        }

        if (int r = avio_open(&e.format->pb, temporary.c_str(), AVIO_FLAG_WRITE); r < 0)
            return fail("cannot open " + temporary + ": " + AvError(r));
        e.fileOpen = true;
        // Both streams have to be added by now, since the header describes them. This call may
        // also change their time bases, which is why Drain reads them for each packet.
        if (int r = avformat_write_header(e.format, nullptr); r < 0) return fail("header: " + AvError(r));

        e.packet = av_packet_alloc();
        e.frame = av_frame_alloc();
        e.frame->format = e.video->pix_fmt;
        e.frame->width = width;
        e.frame->height = height;
        if (int r = av_frame_get_buffer(e.frame, 0); r < 0) return fail("video frame: " + AvError(r));
        // Source and target sizes are equal, so this converts only the pixel format.
        e.sws = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, e.video->pix_fmt, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
        std::vector<std::uint8_t> rgb(size_t(width * height * 3));
        // 2.4 s at 25 fps gives 60 frames; the max ensures one frame when a very short duration
        // rounds to 0.
        const int frameCount = std::max(1, int(std::lround(seconds * fps)));
        for (int i = 0; i < frameCount; ++i) {
            Compose(slides, double(i) / fps, seconds, fade, crossfade, rgb);
            // The encoder may still hold a reference to the previous picture; this gives the frame
            // its own buffer in that case, so the picture is not overwritten.
            if (int r = av_frame_make_writable(e.frame); r < 0) return fail("frame: " + AvError(r));
            const std::uint8_t* source[1] = {rgb.data()};
            const int stride[1] = {width * 3};
            sws_scale(e.sws, source, stride, 0, height, e.frame->data, e.frame->linesize);
            e.frame->pts = i;
            if (int r = avcodec_send_frame(e.video, e.frame); r < 0)
                return fail("encode video: " + AvError(r));
            if (int r = e.Drain(e.video, e.videoStream); r < 0) return fail("write video: " + AvError(r));
        }
        // A null frame tells the encoder that input has ended, and the Drain after it collects the
        // packets still held back. No more frames can be sent afterwards.
        avcodec_send_frame(e.video, nullptr);
        if (int r = e.Drain(e.video, e.videoStream); r < 0) return fail("flush video: " + AvError(r));

        if (e.audio) {
            const double frequency = NumberOr(*tone, "frequency", 440);
            const double volume = std::clamp(NumberOr(*tone, "volume", 0.2), 0.0, 1.0);
            const int total = int(seconds * rate);
            // Encoders with a fixed frame size accept a shorter frame only at the end. For 2 s and
            // a size of 1024, that makes 86 full chunks and a last one of 136 samples.
            const int chunk = e.audio->frame_size > 0 ? e.audio->frame_size : 1152;
            e.samples = av_frame_alloc();
            for (int start = 0; start < total; start += chunk) {
                // These fields are set anew in each round because av_frame_unref resets them, and
                // av_frame_get_buffer sizes the buffer from them.
                e.samples->nb_samples = std::min(chunk, total - start);
                e.samples->format = e.audio->sample_fmt;
                e.samples->sample_rate = rate;
                av_channel_layout_copy(&e.samples->ch_layout, &e.audio->ch_layout);
                if (int r = av_frame_get_buffer(e.samples, 0); r < 0)
                    return fail("audio frame: " + AvError(r));
                for (int k = 0; k < e.samples->nb_samples; ++k) {
                    double t = double(start + k) / rate;
                    // Fades in over 0.05 s and out over 0.3 s, whatever the picture's `fade` is,
                    // to avoid clicks. In a 2 s video the gain is 0.5 at 0.025 s and again at 1.85
                    // s.
                    double envelope = std::clamp(std::min(t / 0.05, (seconds - t) / 0.3), 0.0, 1.0);
                    double value = volume * envelope * std::sin(2.0 * std::numbers::pi * frequency * t);
                    // With a single channel, the planar and the packed layout both keep all
                    // samples in data[0].
                    if (e.samples->format == AV_SAMPLE_FMT_FLTP)
                        reinterpret_cast<float*>(e.samples->data[0])[k] = float(value);
                    else
                        reinterpret_cast<std::int16_t*>(e.samples->data[0])[k] =
                            std::int16_t(value * 32767.0);
                }
                // The audio time base is 1/rate, so the timestamp is the index of the chunk's
                // first sample.
                e.samples->pts = start;
                if (int r = avcodec_send_frame(e.audio, e.samples); r < 0)
                    return fail("encode audio: " + AvError(r));
                if (int r = e.Drain(e.audio, e.audioStream); r < 0) return fail("write audio: " + AvError(r));
                av_frame_unref(e.samples);
            }
            avcodec_send_frame(e.audio, nullptr);
            if (int r = e.Drain(e.audio, e.audioStream); r < 0) return fail("flush audio: " + AvError(r));
        }
        // Completes the MP4 index, so it has to follow both flushes and come before the file is
        // closed.
        if (int r = av_write_trailer(e.format); r < 0) return fail("trailer: " + AvError(r));
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return fail("cannot move the video into place at " + path);
    }
    return true;
}

bool VideoGenerator::Generate(const std::string& descriptionPath, const std::string& outDataDir,
                              std::vector<std::string>* written, std::vector<std::string>* errors) {
    const std::string file = std::filesystem::path(descriptionPath).filename().string();
    auto report = [&](const std::string& message) {
        if (errors) errors->push_back(file + ": " + message);
    };
    std::ifstream in(descriptionPath);
    if (!in) {
        report("cannot read the description");
        return false;
    }
    nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
    // The order counts: `contains` guards the [] lookup, which would insert a null entry for a
    // missing key.
    if (description.is_discarded() || !description.is_object() || !description.contains("videos") ||
        !description["videos"].is_array()) {
        report("expected an object with a \"videos\" list");
        return false;
    }
    bool allWritten = true;
    for (const auto& video : description["videos"]) {
        // A missing or non-string output becomes an empty string, which the check below refuses.
        std::string output = video.is_object() && video.contains("output") && video["output"].is_string()
                                 ? video["output"].get<std::string>()
                                 : std::string();
        std::filesystem::path relative(output);
        bool safe = !output.empty() && relative.is_relative() && relative.extension() == ".mp4";
        // Compares whole path components: "a..b.mp4" passes, "x/../b.mp4" does not.
        for (const auto& part : relative) safe = safe && part != "..";
        if (!safe) {
            report("output \"" + output + "\": a relative path ending in .mp4, without ..");
            allWritten = false;
            continue;
        }
        std::filesystem::path target = std::filesystem::path(outDataDir) / relative;
        std::error_code ec;
        // `ec` is not examined here; if the folder is missing, Encode reports it when it cannot
        // open its temporary file.
        std::filesystem::create_directories(target.parent_path(), ec);
        std::string error;
        if (!Encode(video, target.string(), &error)) {
            report(output + ": " + error);
            allWritten = false;
            continue;
        }
        if (written) written->push_back(target.string());
    }
    return allWritten;
}

}  // namespace videogen
