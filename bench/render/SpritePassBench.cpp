/*
 * Measures what drawing sprites through game objects and the render pass costs over drawing the
 * same quads directly with the rasterizer. One list of sprites feeds both: it is turned into
 * SpriteRenderers in a test world and into ready-made triangles. Each iteration renders a frame
 * both ways and times them separately. For the ratio to mean anything, the camera, background
 * colour, texture and pixel scale must describe the same picture on both sides.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/render/SpriteScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"

namespace {

using namespace bench_render;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The same frame straight through the Rasterizer, one batched draw per sprite: the peer that
// shows what the component layer (collection, culling, sorting, per-renderer set-up) costs.
void AppendQuad(std::vector<engine::RasterVertex>& out, const SpriteInstance& s) {
    const float radians = s.degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians), si = std::sin(radians), h = SPRITE_SIDE / 2.0f;
    const engine::Color tint{s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f};
    const float local[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    engine::RasterVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        // Rotation comes before the shift to the sprite's position; the other way round, the
        // sprite would swing about the frame's corner.
        const float px = s.x + local[i][0] * c - local[i][1] * si;
        const float py = s.y + local[i][0] * si + local[i][1] * c;
        corners[i].position = {px / FRAME_WIDTH * 2 - 1, py / FRAME_HEIGHT * 2 - 1, 0, 1};
        corners[i].uv = {uv[i][0], uv[i][1]};
        corners[i].color = tint;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// One 1280x720 frame of 200 rotated, tinted, alpha-blended SpriteRenderers through the render
// pass (an orthographic camera, one unit = 100 px), against the same sprites drawn by the bare
// Rasterizer in the same iteration.
void BM_SpriteRendererFrame(benchmark::State& state) {
    engine::testing::World world;
    // Static values, set before the camera renders. They must match the target used for the bare
    // draws, or the two sides would fill different numbers of pixels.
    engine::Screen::width = FRAME_WIDTH;
    engine::Screen::height = FRAME_HEIGHT;
    engine::GameObject& eye = world.Create("Camera");
    eye.transform().SetPosition({0, 0, -10});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // Half the visible height in units: 720 / 200 = 3.6, so 7.2 units cover 720 pixels, which
    // gives 100 pixels per unit.
    camera.orthographicSize = FRAME_HEIGHT / 200.0f;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // The same colour as the bare side's ClearColor, so the translucent sprites blend over equal
    // backgrounds.
    camera.backgroundColor = {30 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1};

    const auto sprites = MakeSprites();
    engine::Texture2D& texture = engine::NewObject<engine::Texture2D>(MakeSpriteImage());
    // The whole 128 x 128 texture at 100 pixels per unit, making the sprite 1.28 units wide. The
    // pivot in the middle makes it turn about its centre, as AppendQuad does.
    engine::Sprite& sprite =
        engine::Sprite::Create(texture, {0, 0, float(SPRITE_SIDE), float(SPRITE_SIDE)}, {0.5f, 0.5f}, 100.0f);
    for (const SpriteInstance& s : sprites) {
        engine::GameObject& object = world.Create("sprite");
        // Moves the origin from the frame's bottom-left corner to its centre, where the camera
        // looks, and converts pixels to units: x = 1280 becomes 6.4.
        object.transform().SetPosition(
            {(s.x - FRAME_WIDTH / 2.0f) / 100.0f, (s.y - FRAME_HEIGHT / 2.0f) / 100.0f, 0});
        object.transform().SetEulerAngles({0, 0, s.degrees});
        engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(&sprite);
        renderer.color = {s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f};
    }

    // Uses the rasterizer that Graphics holds instead of creating one, so the bare draws run with
    // its settings.
    engine::Rasterizer& rasterizer = engine::Graphics::rasterizer();
    engine::RasterTarget target(FRAME_WIDTH, FRAME_HEIGHT);
    engine::ShaderProperties properties;
    properties.SetTexture(engine::PropertyToID("_MainTex"), texture.Binding());
    const engine::Shader& shader = engine::ShaderRegistry::Get("Sprites/Default");
    std::vector<std::vector<engine::RasterVertex>> quads(sprites.size());
    // Built ahead of the loop, so the bare time contains no rotation or vertex set-up, while the
    // pass is timed as a whole.
    for (size_t i = 0; i < sprites.size(); ++i) AppendQuad(quads[i], sprites[i]);

    double pass = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::RenderPass::RenderFrame();
        const auto t1 = Clock::now();
        target.ClearColor({30, 40, 60, 255});
        rasterizer.BeginBatch();
        for (const auto& quad : quads)
            rasterizer.DrawTriangles(target, quad, {}, engine::RenderState{}, shader, properties);
        rasterizer.EndBatch();
        // Taken after EndBatch, so work left until the batch closes is charged to the bare side.
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(engine::Graphics::frame().Bytes());
        pass += Seconds(t1 - t0);
        bare += Seconds(t2 - t1);
        // The reported time is that of the pass alone; the bare drawing shows up only in the
        // counters.
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pass_ms"] = pass / n * 1e3;
    state.counters["rasterizer_ms"] = bare / n * 1e3;
    // A value of 1.2 would mean that the pass takes 20 percent longer than the bare draws.
    state.counters["pass_over_rasterizer"] = bare > 0 ? pass / bare : 0;
}
BENCHMARK(BM_SpriteRendererFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
