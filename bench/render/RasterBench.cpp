#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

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
        const float px = s.x + local[i][0] * c - local[i][1] * si;
        const float py = s.y + local[i][0] * si + local[i][1] * c;
        corners[i].position = {px / FRAME_WIDTH * 2 - 1, py / FRAME_HEIGHT * 2 - 1, 0, 1};
        corners[i].uv = {uv[i][0], uv[i][1]};
        corners[i].color = tint;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// SDL2's software renderer drawing the same frame: its time is the peer of ours.
class SdlFrame {
public:
    SdlFrame(const engine::Image& sprite, const std::vector<SpriteInstance>& sprites) : sprites(sprites) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, FRAME_WIDTH, FRAME_HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // SDL surfaces are top-down; the sprite is symmetric enough that the flip does not matter here.
        SDL_Surface* spriteSurface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.Bytes()), SPRITE_SIDE, SPRITE_SIDE,
                                               32, SPRITE_SIDE * 4, SDL_PIXELFORMAT_RGBA32);
        texture = SDL_CreateTextureFromSurface(renderer, spriteSurface);
        SDL_FreeSurface(spriteSurface);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    }
    ~SdlFrame() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    bool Ok() const { return surface && renderer && texture; }
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 30, 40, 60, 255);
        SDL_RenderClear(renderer);
        for (const SpriteInstance& s : sprites) {
            SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
            SDL_SetTextureAlphaMod(texture, s.a);
            const SDL_Rect dst{int(s.x) - SPRITE_SIDE / 2, FRAME_HEIGHT - int(s.y) - SPRITE_SIDE / 2,
                               SPRITE_SIDE, SPRITE_SIDE};
            SDL_RenderCopyEx(renderer, texture, nullptr, &dst, -s.degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
    }

private:
    const std::vector<SpriteInstance>& sprites;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

// One 1280x720 frame of 200 rotated, tinted, alpha-blended 64x64 sprites, ours against SDL's in
// the same iteration. Arg 0: 1 = one draw call per sprite (in a batch), 0 = one call for all.
// Arg 1: threads (0 = the hardware's).
void BM_SpriteFrame(benchmark::State& state) {
    const bool perSprite = state.range(0) == 1;
    const int threads = static_cast<int>(state.range(1));
    const auto sprites = MakeSprites();
    const engine::Image sprite = MakeSpriteImage();
    SdlFrame sdl(sprite, sprites);
    if (!sdl.Ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }

    engine::Rasterizer rasterizer(threads);
    engine::RasterTarget target(FRAME_WIDTH, FRAME_HEIGHT);
    engine::ShaderProperties properties;
    properties.SetTexture(engine::PropertyToID("_MainTex"), {&sprite, {engine::FilterMode::Bilinear}});
    const engine::Shader& shader = engine::ShaderRegistry::Get("Sprites/Default");
    std::vector<std::vector<engine::RasterVertex>> quads(sprites.size());
    std::vector<engine::RasterVertex> batch;
    for (size_t i = 0; i < sprites.size(); ++i) {
        AppendQuad(quads[i], sprites[i]);
        AppendQuad(batch, sprites[i]);
    }

    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        target.ClearColor({30, 40, 60, 255});
        if (perSprite) {
            // One draw per sprite, as renderers with their own materials draw; batched so the
            // frame still spreads over threads.
            rasterizer.BeginBatch();
            for (const auto& quad : quads) {
                rasterizer.DrawTriangles(target, quad, {}, engine::RenderState{}, shader, properties);
            }
            rasterizer.EndBatch();
        } else {
            rasterizer.DrawTriangles(target, batch, {}, engine::RenderState{}, shader, properties);
        }
        const auto t1 = Clock::now();
        sdl.Draw();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(target.ColorBuffer().Bytes());
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["sdl_ms"] = theirs / n * 1e3;
    state.counters["ours_over_sdl"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_SpriteFrame)
    ->ArgNames({"perSprite", "threads"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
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
    const float scale = side / float(SPRITE_SIDE);
    for (auto& v : quad) v.position = {v.position.x * scale, v.position.y * scale, 0, 1};
    const engine::Shader& shader = engine::ShaderRegistry::Get("Sprites/Default");
    for (auto _ : state) {
        rasterizer.DrawTriangles(target, quad, {}, engine::RenderState{}, shader, properties);
        benchmark::DoNotOptimize(target.ColorBuffer().Bytes());
    }
    state.counters["pixels"] = side * side;
}
BENCHMARK(BM_QuadBySide)
    ->ArgNames({"side", "threads"})
    ->ArgsProduct({{32, 64, 128, 256, 512}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
