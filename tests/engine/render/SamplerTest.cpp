/*
 * Samples tiny images whose filtered values can be worked out by hand and compares the results.
 * The cases go from point and bilinear lookups with both wrap modes to mip blending by lod or by
 * uv derivatives, then to channel separation and unusual images. Expected values are in bytes, so
 * the sampled floats are scaled by 255 first.
 */
#include "engine/render/Sampler.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// 2x2, red channel only: bottom row 0 and 100, top row 200 and 255.
Image Checker() {
    Image image(2, 2);
    image.SetPixel(0, 0, {0, 0, 0, 255});
    image.SetPixel(1, 0, {100, 0, 0, 255});
    image.SetPixel(0, 1, {200, 0, 0, 255});
    image.SetPixel(1, 1, {255, 0, 0, 255});
    return image;
}

struct SampleCase {
    const char* name;
    FilterMode filter;
    WrapMode wrap;
    Vector2 uv;
    float expectedRed;  // 0..255
};

TEST(Sampler, FiltersAndWrapModesReadTheExpectedTexels) {
    const Image image = Checker();
    // On a 2 x 2 image texel centres lie at 0.25 and 0.75. Point sampling at u = 0.74 gives 0.74 *
    // 2 = 1.48, so texel 1. Repeat takes the fraction first, so -0.26 becomes 0.74 and reads the
    // same texel. At u = 1.0 with repeat, the sample lies halfway between texel 1 and the wrapped
    // texel 0, giving (100 + 0) / 2 = 50.
    const SampleCase cases[] = {
        {"point picks the texel under uv", FilterMode::Point, WrapMode::Clamp, {0.74f, 0.2f}, 100},
        {"point top-left texel", FilterMode::Point, WrapMode::Clamp, {0.1f, 0.9f}, 200},
        {"bilinear at a texel centre is exact", FilterMode::Bilinear, WrapMode::Clamp, {0.25f, 0.25f}, 0},
        {"bilinear midway between the bottom texels",
         FilterMode::Bilinear,
         WrapMode::Clamp,
         {0.5f, 0.25f},
         50},
        {"bilinear in the middle averages four",
         FilterMode::Bilinear,
         WrapMode::Clamp,
         {0.5f, 0.5f},
         138.75f},
        {"clamp holds the edge texel", FilterMode::Bilinear, WrapMode::Clamp, {1.2f, 0.25f}, 100},
        {"clamp below zero", FilterMode::Point, WrapMode::Clamp, {-3.0f, -3.0f}, 0},
        {"repeat tiles", FilterMode::Point, WrapMode::Repeat, {1.74f, 0.2f}, 100},
        {"repeat tiles negative uv", FilterMode::Point, WrapMode::Repeat, {-0.26f, -0.8f}, 100},
        {"repeat blends across the seam", FilterMode::Bilinear, WrapMode::Repeat, {1.0f, 0.25f}, 50},
    };
    for (const SampleCase& c : cases) {
        const Color color = Sampler::Sample(image, c.uv, {c.filter, c.wrap});
        // Filtering works in whole bytes: within one step of the exact value.
        EXPECT_NEAR(color.r * 255.0f, c.expectedRed, 1.0f) << c.name;
        // Every texel is opaque, so the filter weights must add up to 1 or alpha would drift.
        EXPECT_NEAR(color.a, 1.0f, 1e-6f) << c.name;
    }
}

TEST(Sampler, TrilinearBlendsMipLevelsByLod) {
    Image image = Checker();
    image.GenerateMips();  // level 1: the average, (0 + 100 + 200 + 255) / 4 = 139 (rounded)
    const SamplerState trilinear{FilterMode::Trilinear, WrapMode::Clamp};
    const Vector2 uv{0.25f, 0.25f};
    // Lod 0 reads the black texel exactly, lod 1 the single average, and 0.5 mixes them to (0 +
    // 139) / 2 = 69.5. That half survives, so the blend between levels is not rounded to bytes.
    // Lod 7 is past the last level and is clamped to it.
    EXPECT_NEAR(Sampler::Sample(image, uv, trilinear, 0.0f).r * 255.0f, 0.0f, 0.01f);
    EXPECT_NEAR(Sampler::Sample(image, uv, trilinear, 1.0f).r * 255.0f, 139.0f, 0.01f);
    EXPECT_NEAR(Sampler::Sample(image, uv, trilinear, 0.5f).r * 255.0f, 69.5f, 0.01f);
    EXPECT_NEAR(Sampler::Sample(image, uv, trilinear, 7.0f).r * 255.0f, 139.0f, 0.01f);

    // One pixel step covering two texels is lod 1; magnification clamps to level 0.
    EXPECT_NEAR(Sampler::ComputeLod(image, {1.0f, 0.0f}, {0.0f, 0.25f}), 1.0f, 1e-5f);
    EXPECT_NEAR(Sampler::SampleGrad(image, uv, {1.0f, 0}, {0, 1.0f}, trilinear).r * 255.0f, 139.0f, 0.01f);
    // A step of 0.01 covers 0.02 texels, whose log2 is negative, so level 0 is used.
    EXPECT_NEAR(Sampler::SampleGrad(image, uv, {0.01f, 0}, {0, 0.01f}, trilinear).r * 255.0f, 0.0f, 0.01f);

    // Without mips, trilinear falls back to bilinear at level 0.
    EXPECT_NEAR(Sampler::Sample(Checker(), uv, trilinear, 1.0f).r * 255.0f, 0.0f, 0.01f);
}

TEST(Sampler, FilteringKeepsEveryChannelApart) {
    Image image(2, 1);
    image.SetPixel(0, 0, {10, 20, 30, 40});
    image.SetPixel(1, 0, {250, 140, 90, 0});
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        // This uv is the exact centre of the left texel, so bilinear must give the neighbour no
        // weight and agree with point sampling.
        const Color32 c = Sampler::Sample(image, {0.25f, 0.5f}, {filter, WrapMode::Clamp});
        EXPECT_EQ(c, Color32(10, 20, 30, 40));
    }
    // The plain average of each channel, such as (10 + 250) / 2 = 130. The right texel has alpha 0
    // yet its colour counts in full, so filtering does not weight colour by alpha.
    const Color32 mid = Sampler::Sample(image, {0.5f, 0.5f}, {FilterMode::Bilinear, WrapMode::Clamp});
    EXPECT_EQ(mid, Color32(130, 80, 60, 20));
}

TEST(Sampler, OneChannelAndEmptyImages) {
    // With a single channel, the stored value is returned as alpha as well as red, which lets the
    // image act as a mask.
    Image mask(1, 1, ImageFormat::R8, {128, 0, 0, 0});
    const Color c = Sampler::Sample(mask, {0.5f, 0.5f}, {});
    EXPECT_NEAR(c.r, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    // An image without pixels samples as opaque white, so multiplying by it changes nothing.
    const Color white = Sampler::Sample(Image(), {0.5f, 0.5f}, {});
    EXPECT_EQ(white, Color(1, 1, 1, 1));
    // Wild uvs stay finite and in range instead of overflowing the texel index.
    const Color far = Sampler::Sample(Checker(), {1e30f, -1e30f}, {FilterMode::Bilinear, WrapMode::Repeat});
    // Only the range is checked, since a float this large has no meaningful fraction left.
    // Not-a-number would fail both comparisons.
    EXPECT_GE(far.r, 0.0f);
    EXPECT_LE(far.r, 1.0f);
}

}  // namespace
}  // namespace engine
