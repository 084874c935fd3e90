// TraceFiller::UpdateProgress(1) on a 34-stroke shape, redrawn from nothing every frame into a
// 1024 x 1024 one-channel mask through the stamp renderer. The peer is a plain loop stamping the
// same runs (one stamp per mask pixel of travel, the same 32 x 32 brush) into a byte buffer with a
// max. Reported: ms per frame and painter_over_loop (lower is better).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/tracing/Curve.h"
#include "app/tracing/GeometryContainer.h"
#include "app/tracing/Line.h"
#include "app/tracing/TraceFiller.h"
#include "app/tracing/TracePainter.h"
#include "bench/NanosPerIteration.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int SIZE = 1024;
constexpr int BRUSH = 32;
// Time per frame of the plain loop, kept for the painter benchmark to divide by. Zero means that
// the loop has not run.
double loopNanos = 0.0;

// Every pixel is white and only alpha forms the disc, with a hard edge. At size 32 a pixel is
// opaque when its centre's squared distance is below 256; a corner pixel has 480.5 and stays
// transparent.
engine::Texture2D& Disc(int size) {
    auto& texture = engine::NewObject<engine::Texture2D>(size, size);
    std::vector<engine::Color32> pixels(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - size / 2.0f, dy = float(y) + 0.5f - size / 2.0f;
            pixels[size_t(y) * size_t(size) + size_t(x)] = {
                255, 255, 255, uint8_t(dx * dx + dy * dy < size * size / 4.0f ? 255 : 0)};
        }
    texture.SetPixels32(pixels);
    texture.Apply();
    return texture;
}

// A sun of 34 strokes over a 10.24 x 10.24 unit picture: its disc in four continuing curves and 30 rays.
struct Scene {
    engine::testing::World world;
    TraceCurve::GeometryContainer* container = nullptr;
    TraceCurve::TracePainter* painter = nullptr;
    TraceCurve::TraceFiller* filler = nullptr;

    Scene() {
        // This flag is static and outlives the scene, so the destructor sets it to true again for
        // whatever runs next.
        engine::RenderPass::drawScreen = false;
        engine::GameObject& shape = world.Create("Shape");
        container = &shape.AddComponent<TraceCurve::GeometryContainer>();
        // Generic in the stroke's type so that it serves both curves and lines. The container
        // receives a pointer, and the order of the calls becomes the order of its Objects.
        auto add = [&](auto& stroke, Vector3 s, Vector3 e, bool cont) {
            stroke.Start = s;
            stroke.End = e;
            stroke.ShouldContinue = cont;
            container->Objects.push_back(&stroke);
        };
        // The disc: four quarter circles, counter-clockwise from the top.
        const float r = 2.2f, k = 0.5523f;
        // Quarter i runs from 90 + 90 * i degrees over the next 90, so each arc starts where the
        // previous one ended.
        for (int i = 0; i < 4; ++i) {
            const float a0 = (90.0f + 90.0f * float(i)) * 3.14159265f / 180.0f, a1 = a0 + 3.14159265f / 2.0f;
            const Vector3 a{r * std::cos(a0), r * std::sin(a0), 0}, b{r * std::cos(a1), r * std::sin(a1), 0};
            auto& curve = world.Create("Arc").AddComponent<TraceCurve::Curve>();
            // Tangents are given as points, not directions. Each lies r * k = 2.2 * 0.5523, about
            // 1.215, from its end along the circle's tangent, the usual handle length for drawing
            // a quarter circle with a cubic curve. The end's handle points backwards, hence the
            // minus.
            curve.StartTangent = a + Vector3(-std::sin(a0), std::cos(a0), 0) * (r * k);
            curve.EndTangent = b - Vector3(-std::sin(a1), std::cos(a1), 0) * (r * k);
            // The first arc starts a new run and the other three continue it.
            add(curve, a, b, i > 0);
        }
        for (int i = 0; i < 30; ++i) {
            // Thirty steps of 12 degrees close the full circle. The rays go from 2.9 to 4.8, clear
            // of the disc's radius of 2.2 and inside the picture's half width of 5.12.
            const float angle = float(i) * 12.0f * 3.14159265f / 180.0f;
            const Vector3 dir{std::cos(angle), std::sin(angle), 0};
            add(world.Create("Ray").AddComponent<TraceCurve::Line>(), dir * 2.9f, dir * 4.8f, false);
        }
        container->UpdateSegments();

        engine::GameObject& picture = world.Create("Picture");
        picture.AddComponent<engine::SpriteRenderer>().sprite = &engine::Sprite::Create(
            engine::NewObject<engine::Texture2D>(SIZE, SIZE), {0, 0, SIZE, SIZE}, {0.5f, 0.5f});
        engine::GameObject& brush = world.Create("Brush");
        engine::GameObject& host = world.Create("Painter");
        // The host stays inactive until the painter's fields are set, so anything the painter does
        // on activation finds its picture, brush and texture in place.
        host.SetActive(false);
        painter = &host.AddComponent<TraceCurve::TracePainter>();
        painter->TraceObject = &picture.transform();
        painter->BrushObject = &brush.transform();
        painter->BrushTexture = &Disc(BRUSH);
        host.SetActive(true);
        filler = &host.AddComponent<TraceCurve::TraceFiller>();
        filler->TracePainter = painter;
        filler->GeometryContainer = container;
        // One frame ahead of the benchmarks, so first-frame work falls outside their timing.
        world.Frame();
    }
    ~Scene() { engine::RenderPass::drawScreen = true; }
};

void BM_PlainLoopStampsTheSameRuns(benchmark::State& state) {
    Scene scene;
    scene.filler->UpdateProgress(1.0f);
    // A copy, taken before the next frame, so the loop keeps its runs whatever the painter later
    // does with its queue.
    const auto runs = scene.painter->RenderPositionsQueue();
    scene.world.Frame();
    std::vector<uint8_t> brush(BRUSH * BRUSH);
    const engine::Image& disc = scene.painter->BrushTexture->image();
    for (int y = 0; y < BRUSH; ++y)
        for (int x = 0; x < BRUSH; ++x) brush[size_t(y * BRUSH + x)] = disc.GetPixel(x, y).a;
    std::vector<uint8_t> mask(size_t(SIZE) * SIZE);
    // Stamps the brush around c, clipped to the mask. With c.x = 10 the brush starts at -6, so
    // columns 0 to 25 are written from brush column 6 on. Taking the maximum keeps overlapping
    // stamps from adding up and makes their order irrelevant.
    auto stamp = [&](Vector2 c) {
        const int x0 = int(c.x) - BRUSH / 2, y0 = int(c.y) - BRUSH / 2;
        for (int y = std::max(0, y0); y < std::min(SIZE, y0 + BRUSH); ++y)
            for (int x = std::max(0, x0); x < std::min(SIZE, x0 + BRUSH); ++x) {
                uint8_t& m = mask[size_t(y) * SIZE + size_t(x)];
                m = std::max(m, brush[size_t((y - y0) * BRUSH + (x - x0))]);
            }
    };
    loopNanos = bench::NanosPerIteration(state, [&] {
        std::fill(mask.begin(), mask.end(), 0);
        // Writing i + 1 < size instead of subtracting from the unsigned size keeps an empty run
        // from wrapping round. A run of a single point stamps nothing.
        for (const auto& run : runs)
            for (size_t i = 0; i + 1 < run.size(); ++i) {
                const Vector2 a = run[i], d = run[i + 1] - run[i];
                // One stamp per whole pixel of length, at least one. A segment 10.7 long gets 10
                // stamps, at 0, 0.1 and so on to 0.9 of the way; its end is left to the next
                // segment, which starts there.
                const int n = std::max(1, int(d.magnitude()));
                for (int k = 0; k < n; ++k) stamp(a + d * (float(k) / float(n)));
            }
        benchmark::DoNotOptimize(mask.data());
    });
    state.counters["ms_per_frame"] = loopNanos / 1e6;
}

void BM_UpdateProgressRedrawsTheWholeShape_LowerIsBetter(benchmark::State& state) {
    Scene scene;
    // Both calls are timed: the progress update and the complete world frame after it.
    const double ours = bench::NanosPerIteration(state, [&] {
        scene.filler->UpdateProgress(1.0f);
        scene.world.Frame();
        benchmark::DoNotOptimize(scene.painter->RenderTexture->image().Pixels8().data());
    });
    state.counters["ms_per_frame"] = ours / 1e6;
    // The count from the most recent drawing, not a sum or mean over the iterations.
    state.counters["stamps_last_run"] = scene.painter->traceBrushRendererObject().lastStampCount();
    if (loopNanos > 0) state.counters["painter_over_loop"] = ours / loopNanos;
}

// Registered ahead of the painter benchmark because the library runs them in this order by
// default, and the ratio needs loopNanos to be set first.
BENCHMARK(BM_PlainLoopStampsTheSameRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateProgressRedrawsTheWholeShape_LowerIsBetter)->Unit(benchmark::kMillisecond);

}  // namespace
