/*
 * Times the engine's rasterizer on sprite quads: a whole frame against SDL's software renderer,
 * then single quads with different thread counts. Sprites are turned into clip-space triangles
 * before the loops, so building vertices is not part of the timing. The frame comparison draws
 * both versions in each iteration, adds up the two times separately and afterwards compares the
 * last pair of pictures. The single-quad benchmarks stretch one centred quad and blend it
 * repeatedly onto the same target without clearing it.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "bench/render/SpriteScene.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/ShaderRegistry.h"

namespace {

using namespace bench_render;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Four clip-space corners of a rotated sprite, as two triangles.
void AppendQuad(std::vector<engine::RasterVertex>& out, const SpriteInstance& s) {
    const float radians = s.degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians), si = std::sin(radians), h = SPRITE_SIDE / 2.0f;
    const engine::Color tint{s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f};
    engine::RasterVertex corners[4];
    const float local[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        // Turns the corner about the sprite's own centre, counter-clockwise with y up, and only
        // then moves it into place. At 90 degrees the corner (-64, -64) becomes (64, -64).
        const float px = s.x + local[i][0] * c - local[i][1] * si;
        const float py = s.y + local[i][0] * si + local[i][1] * c;
        // Pixels to clip space: x = 640 gives 0 and y = 720 gives 1. Both run bottom-up, so y
        // needs no flip. With w = 1 the perspective divide changes nothing.
        corners[i].position = {px / FRAME_WIDTH * 2 - 1, py / FRAME_HEIGHT * 2 - 1, 0, 1};
        corners[i].uv = {uv[i][0], uv[i][1]};
        corners[i].color = tint;
    }
    // Both triangles use the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// SDL2's software renderer drawing the same frame: its time is the peer of ours.
class SdlFrame {
public:
    // Keeps a reference to the sprite list, so the caller's vector must outlive this object.
    // Nothing is thrown when an SDL call fails; a null handle remains, and Ok() has to be asked
    // before drawing.
    SdlFrame(const engine::Image& sprite, const std::vector<SpriteInstance>& sprites, bool bilinear)
        : sprites(sprites) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, FRAME_WIDTH, FRAME_HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // SDL surfaces run top-down, our images bottom-up: the rows go in flipped so both draw the same
        // picture.
        flipped = sprite;
        for (int y = 0; y < SPRITE_SIDE; ++y) {
            for (int x = 0; x < SPRITE_SIDE; ++x)
                flipped.SetPixel(x, y, sprite.GetPixel(x, SPRITE_SIDE - 1 - y));
        }
        // This surface only borrows the bytes of `flipped`. Creating the texture copies them,
        // which is why the surface can be freed right after.
        SDL_Surface* spriteSurface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(flipped.Bytes()), SPRITE_SIDE,
                                               SPRITE_SIDE, 32, SPRITE_SIDE * 4, SDL_PIXELFORMAT_RGBA32);
        texture = SDL_CreateTextureFromSurface(renderer, spriteSurface);
        SDL_FreeSurface(spriteSurface);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    }
    ~SdlFrame() {
        // The order matters: the texture belongs to the renderer, and the renderer draws into the
        // surface, so the surface goes last.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    bool Ok() const { return surface && renderer && texture; }
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        for (const SpriteInstance& s : sprites) {
            // Colour and alpha modulation multiply the texels, doing what the vertex tint does in
            // our quads.
            SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
            SDL_SetTextureAlphaMod(texture, s.a);
            // The rectangle wants its top-left corner measured from the top. A centre at y = 100
            // gives 720 - 100 - 64 = 556. Centres are whole pixels, so the casts lose nothing.
            const SDL_Rect dst{int(s.x) - SPRITE_SIDE / 2, FRAME_HEIGHT - int(s.y) - SPRITE_SIDE / 2,
                               SPRITE_SIDE, SPRITE_SIDE};
            // SDL turns clockwise for positive angles while the sprites' angles are
            // counter-clockwise, hence the minus. A null centre turns the sprite about the middle
            // of its rectangle.
            SDL_RenderCopyEx(renderer, texture, nullptr, &dst, -s.degrees, nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue render commands; flushing runs them inside the timed section and makes the
        // surface's pixels complete for MeanDifference.
        SDL_RenderFlush(renderer);
    }
    // Mean difference per channel (0..255) between SDL's frame and ours: the two draw one picture.
    double MeanDifference(const engine::Image& ours) const {
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        double sum = 0;
        for (int y = 0; y < FRAME_HEIGHT; ++y) {
            // Our row 0 is the bottom one, which is row 719 of SDL's surface. Rows are stepped by
            // pitch, in bytes, since it may include padding.
            const uint8_t* row = pixels + size_t(FRAME_HEIGHT - 1 - y) * surface->pitch;
            for (int x = 0; x < FRAME_WIDTH; ++x) {
                const engine::Color32 p = ours.GetPixel(x, y);
                // Compares red, green and blue only; RGBA32 stores the bytes in that order on any
                // platform. Alpha is left out of both the sum and the divisor.
                for (int i = 0; i < 3; ++i) sum += std::abs(int(row[x * 4 + i]) - int(p[i]));
            }
        }
        return sum / (double(FRAME_WIDTH) * FRAME_HEIGHT * 3);
    }

private:
    const std::vector<SpriteInstance>& sprites;
    engine::Image flipped;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

// One 1280x720 frame of 200 rotated, tinted, alpha-blended 128x128 sprites on white, one draw per
// sprite in a batch (as renderers with their own materials draw), against SDL's software renderer
// drawing the same frame in the same iteration. ours_over_sdl is our time over SDL's: lower is
// better, and goal_ours_over_sdl stands beside it. Arg 0: 1 = bilinear, 0 = nearest (SDL's
// default). Arg 1: threads (0 = the engine's default, the hardware's capped at 8).
void BM_SpriteFrame_OursOverSdl_LowerIsBetter(benchmark::State& state) {
    const bool bilinear = state.range(0) == 1;
    const int threads = static_cast<int>(state.range(1));
    const auto sprites = MakeSprites();
    const engine::Image sprite = MakeSpriteImage();
    SdlFrame sdl(sprite, sprites, bilinear);
    if (!sdl.Ok()) {
        // Draw() and MeanDifference() need all three SDL objects, so the run ends with SDL's
        // message before any timing.
        state.SkipWithError(SDL_GetError());
        return;
    }

    engine::Rasterizer rasterizer(threads);
    engine::RasterTarget target(FRAME_WIDTH, FRAME_HEIGHT);
    engine::ShaderProperties properties;
    properties.SetTexture(engine::PropertyToID("_MainTex"),
                          {&sprite, {bilinear ? engine::FilterMode::Bilinear : engine::FilterMode::Point}});
    const engine::Shader& shader = engine::ShaderRegistry::Get("Sprites/Default");
    std::vector<std::vector<engine::RasterVertex>> quads(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) AppendQuad(quads[i], sprites[i]);

    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        target.ClearColor({255, 255, 255, 255});
        rasterizer.BeginBatch();
        for (const auto& quad : quads) {
            rasterizer.DrawTriangles(target, quad, {}, engine::RenderState{}, shader, properties);
        }
        rasterizer.EndBatch();
        // Read after EndBatch, so drawing held back until the batch closes still counts as ours.
        const auto t1 = Clock::now();
        sdl.Draw();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(target.ColorBuffer().Bytes());
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        // Only our time is given to the library as the iteration time; SDL's appears in the
        // counters alone.
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["threads"] = rasterizer.ThreadCount();
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["sdl_ms"] = theirs / n * 1e3;
    state.counters["ours_over_sdl"] = theirs > 0 ? ours / theirs : 0;
    // Chosen by the thread count the rasterizer reports, not by the argument, because argument 0
    // means a default that depends on the machine.
    state.counters["goal_ours_over_sdl"] = rasterizer.ThreadCount() == 1 ? 0.25 : 0.1;
    // Compares only the last frame and runs after the loop, so it adds nothing to the times.
    state.counters["mean_channel_difference"] = sdl.MeanDifference(target.ColorBuffer());
}
// Four runs: each filter with one thread and with the default count. UseManualTime makes the
// library use the time set in the loop, without which SDL's drawing would be included.
BENCHMARK(BM_SpriteFrame_OursOverSdl_LowerIsBetter)
    ->ArgNames({"bilinear", "threads"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A full-screen textured, blended quad: where band threading has to pay for itself.
void BM_FullScreenQuad(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const engine::Image sprite = MakeSpriteImage();
    engine::Rasterizer rasterizer(threads);
    rasterizer.SetParallelThreshold(0);
    engine::RasterTarget target(FRAME_WIDTH, FRAME_HEIGHT);
    engine::ShaderProperties properties;
    properties.SetTexture(engine::PropertyToID("_MainTex"), {&sprite, {engine::FilterMode::Bilinear}});
    std::vector<engine::RasterVertex> quad;
    // Alpha 200 makes the sprite translucent, so even its solid middle has to be blended with what
    // lies below.
    AppendQuad(quad, {FRAME_WIDTH / 2.0f, FRAME_HEIGHT / 2.0f, 0, 255, 255, 255, 200});
    for (auto& v : quad) v.position = {v.position.x * 20.0f, v.position.y * 11.25f, 0, 1};  // 1280x720
    const engine::Shader& shader = engine::ShaderRegistry::Get("Sprites/Default");
    for (auto _ : state) {
        rasterizer.DrawTriangles(target, quad, {}, engine::RenderState{}, shader, properties);
        benchmark::DoNotOptimize(target.ColorBuffer().Bytes());
    }
    state.counters["threads"] = rasterizer.ThreadCount();
}
BENCHMARK(BM_FullScreenQuad)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Small quads of a given side, to find the size where threading starts to pay.
void BM_QuadBySide(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const engine::Image sprite = MakeSpriteImage();
    engine::Rasterizer rasterizer(threads);
    rasterizer.SetParallelThreshold(0);
    engine::RasterTarget target(FRAME_WIDTH, FRAME_HEIGHT);
    engine::ShaderProperties properties;
    properties.SetTexture(engine::PropertyToID("_MainTex"), {&sprite, {engine::FilterMode::Bilinear}});
    std::vector<engine::RasterVertex> quad;
    AppendQuad(quad, {FRAME_WIDTH / 2.0f, FRAME_HEIGHT / 2.0f, 0, 255, 255, 255, 200});
    // The quad is centred on the clip-space origin, so scaling its positions resizes it in place.
    // Side 32 gives 0.25, which shrinks the half width from 64 to 16 pixels.
    const float scale = side / float(SPRITE_SIDE);
    for (auto& v : quad) v.position = {v.position.x * scale, v.position.y * scale, 0, 1};
    const engine::Shader& shader = engine::ShaderRegistry::Get("Sprites/Default");
    for (auto _ : state) {
        rasterizer.DrawTriangles(target, quad, {}, engine::RenderState{}, shader, properties);
        benchmark::DoNotOptimize(target.ColorBuffer().Bytes());
    }
    // Area of the square in pixels, for example 64 * 64 = 4096, to set the times of different
    // sides against each other.
    state.counters["pixels"] = side * side;
}
// Even the largest side, 512, fits within the 720 rows, so no run loses pixels to clipping.
BENCHMARK(BM_QuadBySide)
    ->ArgNames({"side", "threads"})
    ->ArgsProduct({{32, 64, 128, 256, 512}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
