#include "engine/render/Sampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr float INV_255 = 1.0f / 255.0f;
// Texel coordinates beyond this (in texels) are clamped so their fixed-point form fits an int.
constexpr float COORDINATE_LIMIT = 4.0e6f;

inline int WrapIndex(int i, int size, WrapMode wrap) {
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;
    if (wrap == WrapMode::Clamp) return i < 0 ? 0 : size - 1;
    const int m = i % size;
    return m < 0 ? m + size : m;
}

inline Color ToColor(Color32 c) {
    return {c.r * INV_255, c.g * INV_255, c.b * INV_255, c.a * INV_255};
}

inline float SafeCoordinate(float f) {
    return f > -COORDINATE_LIMIT ? (f < COORDINATE_LIMIT ? f : COORDINATE_LIMIT)
                                 : -COORDINATE_LIMIT;  // NaN too
}

// floor for values well inside int range, without a libm call.
inline int FastFloor(float f) {
    const int i = static_cast<int>(f);
    return f < static_cast<float>(i) ? i - 1 : i;
}

Color SamplePoint(const Image& image, Vector2 uv, WrapMode wrap) {
    const int w = image.Width();
    const int h = image.Height();
    const int x = WrapIndex(FastFloor(SafeCoordinate(uv.x * w)), w, wrap);
    const int y = WrapIndex(FastFloor(SafeCoordinate(uv.y * h)), h, wrap);
    return ToColor(image.GetPixelUnchecked(x, y));
}

// Spreads the four bytes of a texel into 16-bit lanes, so a blend with 8-bit weights runs on all
// channels at once without one lane overflowing into the next. Filtering thus rounds to whole bytes,
// as 8-bit texture filtering does on graphics hardware.
// Lanes from the bottom: r, b, g, a (the bytes of a little-endian load are r, g, b, a).
static_assert(std::endian::native == std::endian::little);
inline uint64_t Spread(Color32 c) {
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    return (v & 0x00FF00FFu) | (static_cast<uint64_t>(v & 0xFF00FF00u) << 24);
}

constexpr uint64_t LANES = 0x00FF00FF00FF00FFull;
constexpr uint64_t HALF_LANES = 0x0080008000800080ull;

// (a * (256 - t) + b * t) / 256, rounded, in every lane; t in 0..255.
inline uint64_t LerpLanes(uint64_t a, uint64_t b, uint64_t t) {
    return ((a * (256 - t) + b * t + HALF_LANES) >> 8) & LANES;
}

Color SampleBilinear(const Image& image, Vector2 uv, WrapMode wrap) {
    const int w = image.Width();
    const int h = image.Height();
    const int fx = FastFloor(SafeCoordinate(uv.x * w - 0.5f) * 256.0f);
    const int fy = FastFloor(SafeCoordinate(uv.y * h - 0.5f) * 256.0f);
    const int tx = fx & 255, ty = fy & 255;
    const int ix = fx >> 8, iy = fy >> 8;
    const int x0 = WrapIndex(ix, w, wrap), x1 = WrapIndex(ix + 1, w, wrap);
    const int r0 = WrapIndex(iy, h, wrap) * w, r1 = WrapIndex(iy + 1, h, wrap) * w;
    if (image.Format() == ImageFormat::R8) {
        const uint8_t* p = image.Pixels8().data();
        const int bottom = (p[x0 + r0] * (256 - tx) + p[x1 + r0] * tx + 128) >> 8;
        const int top = (p[x0 + r1] * (256 - tx) + p[x1 + r1] * tx + 128) >> 8;
        const float v = static_cast<float>((bottom * (256 - ty) + top * ty + 128) >> 8) * INV_255;
        return {v, v, v, v};
    }
    const Color32* p = image.Pixels32().data();
    const uint64_t bottom = LerpLanes(Spread(p[x0 + r0]), Spread(p[x1 + r0]), tx);
    const uint64_t top = LerpLanes(Spread(p[x0 + r1]), Spread(p[x1 + r1]), tx);
    const uint64_t v = LerpLanes(bottom, top, ty);
    return {static_cast<float>(v & 0xFF) * INV_255, static_cast<float>((v >> 32) & 0xFF) * INV_255,
            static_cast<float>((v >> 16) & 0xFF) * INV_255, static_cast<float>(v >> 48) * INV_255};
}

}  // namespace

Color Sampler::Sample(const Image& image, Vector2 uv, SamplerState state, float lod) {
    if (image.Empty()) return {1.0f, 1.0f, 1.0f, 1.0f};
    switch (state.filter) {
        case FilterMode::Point:
            return SamplePoint(image, uv, state.wrap);
        case FilterMode::Bilinear:
            return SampleBilinear(image, uv, state.wrap);
        case FilterMode::Trilinear: {
            const int last = image.MipCount() - 1;
            if (last == 0 || !(lod > 0.0f)) return SampleBilinear(image, uv, state.wrap);
            if (lod >= static_cast<float>(last)) return SampleBilinear(image.Mip(last), uv, state.wrap);
            const int level = static_cast<int>(lod);
            const float t = lod - static_cast<float>(level);
            const Color a = SampleBilinear(image.Mip(level), uv, state.wrap);
            if (t <= 0.0f) return a;
            const Color b = SampleBilinear(image.Mip(level + 1), uv, state.wrap);
            return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                    a.a + (b.a - a.a) * t};
        }
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

float Sampler::ComputeLod(const Image& image, Vector2 dUVdx, Vector2 dUVdy) {
    const float w = static_cast<float>(image.Width());
    const float h = static_cast<float>(image.Height());
    const float dx = (dUVdx.x * w) * (dUVdx.x * w) + (dUVdx.y * h) * (dUVdx.y * h);
    const float dy = (dUVdy.x * w) * (dUVdy.x * w) + (dUVdy.y * h) * (dUVdy.y * h);
    const float footprint = std::max(dx, dy);
    if (!(footprint > 0.0f) || !std::isfinite(footprint)) return 0.0f;
    return 0.5f * std::log2(footprint);
}

Color Sampler::SampleGrad(const Image& image, Vector2 uv, Vector2 dUVdx, Vector2 dUVdy, SamplerState state) {
    if (state.filter != FilterMode::Trilinear) return Sample(image, uv, state);
    return Sample(image, uv, state, ComputeLod(image, dUVdx, dUVdy));
}

}  // namespace engine
