/*
 * Times PNG encoding and decoding on one large picture. The picture is drawn once with the
 * engine's rasterizer and kept for the life of the process, so both benchmarks work on the same
 * pixels. Encoding runs with its fast flag on and off and reports the file size beside the time.
 * Decoding reads a PNG that was encoded once before its loop.
 */
#include <benchmark/benchmark.h>

#include "bench/render/SpriteScene.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/ShaderRegistry.h"

namespace {

using namespace bench_render;

// A 2048x2048 picture like the ones the app saves: a gradient with sprites drawn over it.
engine::Image MakePicture() {
    constexpr int SIDE = 2048;
    engine::RasterTarget target(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // Integer arithmetic keeps the ramp in byte range: the last column gives 2047 * 255 /
            // 2048 = 254.
            target.ColorBuffer().SetPixel(x, y, {uint8_t(x * 255 / SIDE), uint8_t(y * 255 / SIDE), 140, 255});
        }
    }
    const engine::Image sprite = MakeSpriteImage();
    engine::ShaderProperties properties;
    properties.SetTexture(engine::PropertyToID("_MainTex"), {&sprite, {}});
    std::vector<engine::RasterVertex> quads;
    for (const SpriteInstance& s : MakeSprites(400)) {
        // Sprite positions are in pixels of the 1280 x 720 frame, so they are rescaled to clip
        // space: x = 640 becomes 0. The half side of 0.08 makes each quad about 164 pixels wide on
        // this target.
        const float x = s.x / FRAME_WIDTH * 2 - 1, y = s.y / FRAME_HEIGHT * 2 - 1, h = 0.08f;
        const engine::Color tint{s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, 1};
        engine::RasterVertex v[4];
        const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = {x + corners[i][0], y + corners[i][1], 0, 1};
            v[i].uv = {corners[i][0] > 0 ? 1.0f : 0.0f, corners[i][1] > 0 ? 1.0f : 0.0f};
            v[i].color = tint;
        }
        for (int i : {0, 1, 2, 0, 2, 3}) quads.push_back(v[i]);
    }
    engine::Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quads, {}, engine::RenderState{},
                             engine::ShaderRegistry::Get("Sprites/Default"), properties);
    return target.TakeColorBuffer();
}

// The static is built on the first call, which both benchmarks make before their loops.
const engine::Image& Picture() {
    static const engine::Image picture = MakePicture();
    return picture;
}

void BM_PngEncode2048(benchmark::State& state) {
    const engine::Image& picture = Picture();
    const bool fast = state.range(0) == 1;
    size_t bytes = 0;
    for (auto _ : state) {
        auto png = engine::ImageCodec::EncodePng(picture, nullptr, fast);
        // A failed encode counts as 0 bytes and so shows up as file_MB = 0.
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_MB"] = bytes / 1e6;
}
BENCHMARK(BM_PngEncode2048)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PngDecode2048(benchmark::State& state) {
    const auto png = engine::ImageCodec::EncodePng(Picture());
    for (auto _ : state) {
        auto image = engine::ImageCodec::DecodePng(*png);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PngDecode2048)->Unit(benchmark::kMillisecond);

}  // namespace
