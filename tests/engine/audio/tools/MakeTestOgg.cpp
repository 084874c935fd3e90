// Writes a short Ogg Vorbis file for the decoder tests: 0.5 s of stereo at 44100 Hz, a 440 Hz
// sine at amplitude 0.5 on the left and silence on the right.
// Usage: make_test_ogg <out.ogg>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Returns the exit code 1, so callers can report and leave in one statement. Only a negative code
// is turned into FFmpeg's error text; the default 0 prints the message alone.
int Fail(const char* what, int code = 0) {
    char text[256] = "";
    if (code < 0) av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "make_test_ogg: %s %s\n", what, text);
    return 1;
}

// Writes out the packets the encoder has ready. EAGAIN means it wants more input and EOF that
// flushing is complete, so both count as success. The packet can be reused in the loop because
// av_interleaved_write_frame takes over its reference and leaves it blank.
int Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    int result;
    while ((result = avcodec_receive_packet(codec, packet)) == 0) {
        // The encoder stamps packets in 1/44100 s, while the muxer may have chosen another time
        // base for the stream when the header was written.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (int w = av_interleaved_write_frame(format, packet); w < 0) return w;
    }
    return (result == AVERROR(EAGAIN) || result == AVERROR_EOF) ? 0 : result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: make_test_ogg <out.ogg>");
    const char* path = argv[1];
    constexpr int RATE = 44100;
    constexpr int TOTAL_FRAMES = RATE / 2;

    const AVCodec* encoder = avcodec_find_encoder_by_name("libvorbis");
    bool experimental = false;
    if (!encoder) {
        encoder = avcodec_find_encoder(AV_CODEC_ID_VORBIS);
        // FFmpeg's built-in Vorbis encoder is marked experimental, and avcodec_open2 refuses it
        // unless compliance is lowered below.
        experimental = true;
    }
    if (!encoder) {
        // An empty file tells the tests to skip the decode check rather than fail the build.
        std::fprintf(stderr, "make_test_ogg: no Vorbis encoder in this FFmpeg; writing an empty file\n");
        std::FILE* empty = std::fopen(path, "wb");
        if (!empty) return Fail("cannot create the output file");
        std::fclose(empty);
        return 0;
    }

    AVFormatContext* format = nullptr;
    if (int r = avformat_alloc_output_context2(&format, nullptr, "ogg", path); r < 0)
        return Fail("ogg muxer", r);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->sample_rate = RATE;
    // Planar float: each channel has its own buffer, data[0] for left and data[1] for right.
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&codec->ch_layout, 2);
    codec->bit_rate = 96000;
    codec->time_base = AVRational{1, RATE};
    if (experimental) codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Has to be set before the encoder is opened, since it decides whether codec headers go into
    // extradata.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int r = avcodec_open2(codec, encoder, nullptr); r < 0) return Fail("open encoder", r);
    // Copied only after opening, because that is when the encoder fills in the extradata the muxer
    // needs for its header.
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    if (int r = avio_open(&format->pb, path, AVIO_FLAG_WRITE); r < 0) return Fail("open output", r);
    if (int r = avformat_write_header(format, nullptr); r < 0) return Fail("write header", r);

    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // A frame size of 0 means the encoder accepts any size. With 1024, the 22050 frames become 21
    // full chunks and a last one of 546.
    const int chunk = codec->frame_size > 0 ? codec->frame_size : 1024;
    for (int start = 0; start < TOTAL_FRAMES; start += chunk) {
        const int count = std::min(chunk, TOTAL_FRAMES - start);
        // The unref at the end of the loop clears these fields, and av_frame_get_buffer needs
        // size, format and layout to allocate.
        frame->nb_samples = count;
        frame->format = codec->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        frame->sample_rate = RATE;
        if (int r = av_frame_get_buffer(frame, 0); r < 0) return Fail("frame buffer", r);
        auto* left = reinterpret_cast<float*>(frame->data[0]);
        auto* right = reinterpret_cast<float*>(frame->data[1]);
        for (int i = 0; i < count; ++i) {
            // The phase uses start + i, so the sine runs on without a jump between chunks.
            left[i] = 0.5f * float(std::sin(2.0 * std::numbers::pi * 440.0 * (start + i) / RATE));
            right[i] = 0.0f;
        }
        frame->pts = start;
        if (int r = avcodec_send_frame(codec, frame); r < 0) return Fail("encode", r);
        if (int r = Drain(codec, format, stream, packet); r < 0) return Fail("write", r);
        av_frame_unref(frame);
    }
    // A null frame puts the encoder into draining mode, so that Drain receives the packets still
    // held back.
    avcodec_send_frame(codec, nullptr);
    if (int r = Drain(codec, format, stream, packet); r < 0) return Fail("flush", r);
    av_write_trailer(format);

    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avio_closep(&format->pb);
    avformat_free_context(format);
    return 0;
}
