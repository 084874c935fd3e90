#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" {
#include <stb_connected_components.h>
#include <stb_image_write.h>
}

#include "app/YolBase/GameTemplates/Coloring/Scripts/SplitTexture.h"
#include "engine/render/Texture2D.h"
#include "libs/paint/BrushStamp.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SIDE = 2048;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A 2048x2048 line-art picture: white cells of a 64-pixel grid of 4-pixel black lines, with rings
// cutting some cells further, on a transparent margin.
engine::Image MakeLineArt() {
    engine::Image image(SIDE, SIDE, engine::ImageFormat::RGBA32, {255, 255, 255, 255});
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const bool margin = x < 8 || y < 8 || x >= SIDE - 8 || y >= SIDE - 8;
            const bool grid = x % 64 < 4 || y % 64 < 4;
            const float dx = float(x % 256) - 128, dy = float(y % 256) - 128;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool ring = r > 80 && r < 84;
            if (margin)
                image.SetPixel(x, y, {0, 0, 0, 0});
            else if (grid || ring)
                image.SetPixel(x, y, {0, 0, 0, 255});
        }
    }
    return image;
}

const engine::Image& LineArt() {
    static const engine::Image image = MakeLineArt();
    return image;
}

// The picture's regions (alpha 255, as the picture's filtered copy has them) against
// stb_connected_components over the same map, inverted since stb treats 0 as open; the peer is
// timed over its init and reading every pixel's component id.
void BM_SplitRegions2048(benchmark::State& state) {
    // The light pixels the picture's white filter keeps; lines become transparent.
    engine::Image filtered(SIDE, SIDE);
    std::vector<unsigned char> map(static_cast<size_t>(SIDE) * SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const engine::Color32 p = LineArt().GetPixelUnchecked(x, y);
            const bool light = p.r > 55 && p.g > 55 && p.b > 55 && p.a > 55;
            if (light) filtered.SetPixel(x, y, p);
            map[static_cast<size_t>(x) + static_cast<size_t>(y) * SIDE] = light && p.a > 254 ? 0 : 1;
        }
    }
    engine::Texture2D texture(std::move(filtered));
    auto* grid = static_cast<stbcc_grid*>(std::malloc(stbcc_grid_sizeof()));
    double ours = 0, theirs = 0;
    size_t regions = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        YolBase::Core::GameTemplates::Coloring::SplitTexture splitter(texture, 254);
        const auto found = splitter.AutoSplit();
        const auto t1 = Clock::now();
        stbcc_init_grid(grid, map.data(), SIDE, SIDE);
        unsigned int sum = 0;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) sum += stbcc_get_unique_id(grid, x, y);
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(sum);
        regions = found.size();
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    std::free(grid);
    const double n = static_cast<double>(state.iterations());
    state.counters["regions"] = static_cast<double>(regions);
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["stbcc_ms"] = theirs / n * 1e3;
    state.counters["ours_over_stbcc"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_SplitRegions2048)->UseManualTime()->Unit(benchmark::kMillisecond);

void WriteToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Encoding a saved painting as the save does (Texture2D::EncodeToPNG, compression level 1)
// against stb_image_write at the same level, flipping rows since textures keep row 0 at the bottom.
void BM_SavePicture2048(benchmark::State& state) {
    engine::Texture2D texture(LineArt());
    stbi_write_png_compression_level = 1;
    stbi_flip_vertically_on_write(1);
    double ours = 0, theirs = 0;
    size_t ourBytes = 0, theirBytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::vector<uint8_t> png = texture.EncodeToPNG();
        const auto t1 = Clock::now();
        std::vector<unsigned char> peer;
        stbi_write_png_to_func(WriteToVector, &peer, SIDE, SIDE, 4, texture.image().Bytes(), SIDE * 4);
        const auto t2 = Clock::now();
        ourBytes = png.size();
        theirBytes = peer.size();
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["stbiw_ms"] = theirs / n * 1e3;
    state.counters["ours_over_stbiw"] = theirs > 0 ? ours / theirs : 0;
    state.counters["ours_MB"] = ourBytes / 1e6;
    state.counters["stbiw_MB"] = theirBytes / 1e6;
    // Kept where it stands: about a sixth of stb's time at no more of its bytes.
    state.counters["bytes_ours_over_stbiw"] = theirBytes > 0 ? double(ourBytes) / double(theirBytes) : 0;
    state.counters["goal_ours_over_stbiw"] = 1.0 / 6.0;  // at most, as the bytes ratio at most 1
}
BENCHMARK(BM_SavePicture2048)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of four bucket fills growing at once on a 2048x2048 picture: each fill stamps its
// own full-size layer through its region's mask (here a quarter each), at the size reached half
// way (arg: radius in pixels).
void BM_FourGrowingFills2048(benchmark::State& state) {
    const float radius = static_cast<float>(state.range(0));
    std::vector<engine::Image> layers(4, LineArt());
    std::vector<engine::Image> masks;
    for (int q = 0; q < 4; ++q) {
        engine::Image mask(SIDE, SIDE);
        const int x0 = (q % 2) * SIDE / 2, y0 = (q / 2) * SIDE / 2;
        for (int y = y0; y < y0 + SIDE / 2; ++y) {
            for (int x = x0; x < x0 + SIDE / 2; ++x) mask.SetPixel(x, y, {255, 255, 255, 255});
        }
        masks.push_back(std::move(mask));
    }
    // Each fill's surface clips its stamps to its mask's opaque box, found once per mask.
    std::vector<libs::paint::BrushStamp::Source> sources(4);
    for (int q = 0; q < 4; ++q) {
        auto& source = sources[static_cast<size_t>(q)];
        source.color = {1.0f, 0.4f, 0.6f, 1.0f};
        source.radiusPixels = radius;
        libs::paint::BrushStamp::OpaqueBounds(masks[static_cast<size_t>(q)], SIDE, SIDE, source.clipMinX,
                                              source.clipMinY, source.clipMaxX, source.clipMaxY);
    }
    for (auto _ : state) {
        for (int q = 0; q < 4; ++q) {
            const auto& source = sources[static_cast<size_t>(q)];
            const float cx = (q % 2) * SIDE / 2 + SIDE / 4.0f, cy = (q / 2) * SIDE / 2 + SIDE / 4.0f;
            libs::paint::BrushStamp::Draw(layers[static_cast<size_t>(q)], &masks[static_cast<size_t>(q)],
                                          libs::paint::PaintMode::Default, cx, cy, source);
        }
        benchmark::DoNotOptimize(layers[0].Bytes());
    }
}
BENCHMARK(BM_FourGrowingFills2048)->ArgName("radius")->Arg(256)->Arg(724)->Unit(benchmark::kMillisecond);

}  // namespace
