// Writes the decoder tests' video: 1 s at 30 fps, 160x120, MPEG-4 part 2 video (Motion JPEG
// if this FFmpeg lacks it) with a mono 440 Hz tone at amplitude 0.5, 44100 Hz, in .mp4.
// Frame i: the top half red, the bottom half blue, a green bar at x = 4i .. 4i + 7.
// Usage: make_test_video <out.mp4>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;
constexpr int FPS = 30;
constexpr int AUDIO_RATE = 44100;

// Returns 1 whatever the code, so main can report and leave with one "return Fail(...)". FFmpeg
// errors are negative and get their text from av_strerror; with the default 0 only the message is
// printed.
int Fail(const char* what, int code = 0) {
    char text[256] = "";
    if (code < 0) av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "make_test_video: %s %s\n", what, text);
    return 1;
}

// One encoder and the output stream its packets go to. The codec stays null when no audio encoder
// is found, and main tests that before it encodes or frees audio.
struct Track {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
};

// Moves the packets that are ready from the encoder to the file. An encoder that wants more input
// (EAGAIN) or has been flushed (EOF) counts as success, so this is called after each frame sent
// and again after the null frame. The writer takes over the packet's data and leaves it blank, so
// one packet serves for the whole run.
int Drain(AVFormatContext* format, Track& track, AVPacket* packet) {
    int result;
    while ((result = avcodec_receive_packet(track.codec, packet)) == 0) {
        // The muxer may choose its own stream time base when the header is written, so encoder
        // ticks can't be stored as they are. With a stream base of 1/15360, pts 3 in 1/30 s
        // becomes 1536.
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        if (int w = av_interleaved_write_frame(format, packet); w < 0) return w;
    }
    return (result == AVERROR(EAGAIN) || result == AVERROR_EOF) ? 0 : result;
}

// The caller allocates the codec context and fills in its settings first. The order inside matters
// too: the header flag must be set before avcodec_open2, and the parameters are copied after it so
// that they include the header data the encoder made while opening.
int OpenTrack(AVFormatContext* format, const AVCodec* encoder, Track& track) {
    track.stream = avformat_new_stream(format, nullptr);
    if (format->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int r = avcodec_open2(track.codec, encoder, nullptr); r < 0) return r;
    track.stream->time_base = track.codec->time_base;
    return avcodec_parameters_from_context(track.stream->codecpar, track.codec);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: make_test_video <out.mp4>");
    const char* path = argv[1];

    AVFormatContext* format = nullptr;
    if (int r = avformat_alloc_output_context2(&format, nullptr, "mp4", path); r < 0)
        return Fail("mp4 muxer", r);

    const AVCodec* videoEncoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoEncoder) videoEncoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!videoEncoder) return Fail("neither an mpeg4 nor an mjpeg encoder");
    Track video;
    video.codec = avcodec_alloc_context3(videoEncoder);
    video.codec->width = WIDTH;
    video.codec->height = HEIGHT;
    // One tick is one frame, so the loop index serves as pts: frame 15 is shown at 0.5 s.
    video.codec->time_base = AVRational{1, FPS};
    video.codec->framerate = AVRational{FPS, 1};
    video.codec->pix_fmt = videoEncoder->id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    video.codec->gop_size = 10;
    // Without B-frames the packets leave the encoder in display order.
    video.codec->max_b_frames = 0;
    // This flag selects constant quality, and global_quality then holds the quantizer in lambda
    // units, hence the factor on quantizer 2.
    video.codec->flags |= AV_CODEC_FLAG_QSCALE;
    video.codec->global_quality = FF_QP2LAMBDA * 2;
    if (int r = OpenTrack(format, videoEncoder, video); r < 0) return Fail("video encoder", r);

    // Audio is optional: with neither AAC nor MP2 the file is written with the video stream alone.
    const AVCodec* audioEncoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!audioEncoder) audioEncoder = avcodec_find_encoder(AV_CODEC_ID_MP2);
    Track audio;
    if (audioEncoder) {
        audio.codec = avcodec_alloc_context3(audioEncoder);
        audio.codec->sample_rate = AUDIO_RATE;
        // The sample loop below handles just these two formats, so another encoder here needs a
        // matching branch there.
        audio.codec->sample_fmt =
            audioEncoder->id == AV_CODEC_ID_AAC ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&audio.codec->ch_layout, 1);
        audio.codec->bit_rate = 96000;
        audio.codec->time_base = AVRational{1, AUDIO_RATE};
        if (int r = OpenTrack(format, audioEncoder, audio); r < 0) return Fail("audio encoder", r);
    }

    // Both streams exist by now, as they must: the header describes them and none can be added
    // after it.
    if (int r = avio_open(&format->pb, path, AVIO_FLAG_WRITE); r < 0) return Fail("open output", r);
    if (int r = avformat_write_header(format, nullptr); r < 0) return Fail("write header", r);

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    frame->format = video.codec->pix_fmt;
    frame->width = WIDTH;
    frame->height = HEIGHT;
    if (int r = av_frame_get_buffer(frame, 0); r < 0) return Fail("video frame", r);
    SwsContext* sws = sws_getContext(WIDTH, HEIGHT, AV_PIX_FMT_RGB24, WIDTH, HEIGHT, video.codec->pix_fmt,
                                     SWS_POINT, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> rgb(WIDTH * HEIGHT * 3);
    for (int i = 0; i < FPS; ++i) {
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                std::uint8_t* p = &rgb[std::size_t((y * WIDTH + x) * 3)];
                // The last bar, at i = 29, covers x = 116 to 123, so it is never cut off at the
                // right edge. Bar edges and the middle row are even, so they fall between the 2 x
                // 2 blocks that share colour in 4:2:0.
                const bool bar = x >= 4 * i && x < 4 * i + 8;
                const bool top = y < HEIGHT / 2;  // image rows run top-down here
                p[0] = (!bar && top) ? 255 : 0;
                p[1] = bar ? 255 : 0;
                p[2] = (!bar && !top) ? 255 : 0;
            }
        }
        // The encoder may still hold the buffer of the frame before; in that case this gives the
        // frame a copy, so drawing doesn't change a picture already sent.
        if (int r = av_frame_make_writable(frame); r < 0) return Fail("frame writable", r);
        const std::uint8_t* source[1] = {rgb.data()};
        const int sourceStride[1] = {WIDTH * 3};
        sws_scale(sws, source, sourceStride, 0, HEIGHT, frame->data, frame->linesize);
        frame->pts = i;
        if (int r = avcodec_send_frame(video.codec, frame); r < 0) return Fail("encode video", r);
        if (int r = Drain(format, video, packet); r < 0) return Fail("write video", r);
    }
    // A null frame tells the encoder that no more input comes, so that Drain can fetch what it
    // held back.
    avcodec_send_frame(video.codec, nullptr);
    if (int r = Drain(format, video, packet); r < 0) return Fail("flush video", r);

    // The tone is encoded after the whole video; the interleaving writer orders the packets of the
    // two streams by time.
    if (audio.codec) {
        AVFrame* samples = av_frame_alloc();
        // A frame_size of 0 means that the encoder takes chunks of any length. With 1024 samples a
        // chunk, 43 full chunks make 44032 and the last one holds the remaining 68.
        const int chunk = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1152;
        for (int start = 0; start < AUDIO_RATE; start += chunk) {
            // The unref at the end of each round clears these fields, so they are set anew before
            // each buffer is allocated.
            samples->nb_samples = std::min(chunk, AUDIO_RATE - start);
            samples->format = audio.codec->sample_fmt;
            samples->sample_rate = AUDIO_RATE;
            av_channel_layout_copy(&samples->ch_layout, &audio.codec->ch_layout);
            if (int r = av_frame_get_buffer(samples, 0); r < 0) return Fail("audio frame", r);
            for (int k = 0; k < samples->nb_samples; ++k) {
                // The phase comes from start + k, not k alone, so the wave runs on across chunks
                // without a click. Sample 25 is almost a quarter period in, close to the peak of
                // 0.5.
                const double value =
                    0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * (start + k) / AUDIO_RATE);
                if (samples->format == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(samples->data[0])[k] = float(value);
                else
                    reinterpret_cast<std::int16_t*>(samples->data[0])[k] = std::int16_t(value * 32767.0);
            }
            samples->pts = start;
            if (int r = avcodec_send_frame(audio.codec, samples); r < 0) return Fail("encode audio", r);
            if (int r = Drain(format, audio, packet); r < 0) return Fail("write audio", r);
            av_frame_unref(samples);
        }
        avcodec_send_frame(audio.codec, nullptr);
        if (int r = Drain(format, audio, packet); r < 0) return Fail("flush audio", r);
        av_frame_free(&samples);
    }
    // The trailer completes the mp4 index, so it comes after both flushes and before the output is
    // closed.
    if (int r = av_write_trailer(format); r < 0) return Fail("trailer", r);

    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video.codec);
    if (audio.codec) avcodec_free_context(&audio.codec);
    avio_closep(&format->pb);
    avformat_free_context(format);
    return 0;
}
