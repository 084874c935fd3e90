/*
 * Draws small pixel-aligned quads with the built-in shaders into tiny targets and compares the
 * resulting pixels with values worked out by hand. Inputs are images of a few texels, set through
 * shader properties, and most draws use opaque blending so that the shader's own output can be
 * read back. Tests that need a time or a light call the rasterizer directly with a context. The
 * last test covers the registry instead: the fallback for an unknown name, its single warning and
 * the presence of the expected names.
 */
#include "engine/render/BuiltinShaders.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/render/ShaderRegistry.h"
#include "tests/engine/render/RasterTestUtil.h"

namespace engine {
namespace {

using raster_test::Draw;
using raster_test::PixelQuad;

const int MAIN_TEX = PropertyToID("_MainTex");
const int MASK_TEX = PropertyToID("_MaskTex");

RenderState Blend(BlendMode mode) {
    RenderState s;
    s.blend = mode;
    return s;
}

// The binding holds the image's address, so the image must outlive the draw. Point filtering keeps
// neighbouring texels from mixing, which lets the tests compare exact values.
TextureBinding Point(const Image& image) {
    return {&image, {FilterMode::Point, WrapMode::Clamp}};
}

TEST(BuiltinShaders, AlphaMaskShowsTheTextureWhereTheMaskIsOpaque) {
    // 4x1: the mask is opaque on the left two texels, half on the third, clear on the last.
    Image texture(4, 1, ImageFormat::RGBA32, {255, 0, 0, 255});
    // The fourth texel is never written; the check for alpha 0 at x = 3 relies on a new image
    // starting out clear.
    Image mask(4, 1);
    mask.SetPixel(0, 0, {0, 0, 0, 255});
    mask.SetPixel(1, 0, {0, 0, 0, 255});
    mask.SetPixel(2, 0, {0, 0, 0, 128});
    ShaderProperties p;
    p.SetTexture(MAIN_TEX, Point(texture));
    p.SetTexture(MASK_TEX, Point(mask));
    RasterTarget target(4, 1);
    // Four texels over four pixels give one texel per pixel. Opaque blending stores the shader's
    // alpha as it is, so the mask value 128 can be read back unchanged.
    Draw(target, PixelQuad(0, 0, 4, 1, 4, 1), "Custom/AlphaMask", p, Blend(BlendMode::Opaque));
    EXPECT_EQ(target.ColorBuffer().GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(target.ColorBuffer().GetPixel(2, 0).a, 128);
    EXPECT_EQ(target.ColorBuffer().GetPixel(3, 0).a, 0);
}

TEST(BuiltinShaders, TraceStampKeepsTheMaximumCoverageInAOneChannelTarget) {
    // A brush whose alpha is 100 on the left half and 200 on the right, stamped over a target that
    // already holds 150 everywhere: max(150, brush).
    Image brush(2, 1);
    brush.SetPixel(0, 0, {255, 255, 255, 100});
    brush.SetPixel(1, 0, {255, 255, 255, 200});
    ShaderProperties p;
    p.SetTexture(MAIN_TEX, Point(brush));
    RasterTarget target(4, 1, ImageFormat::R8);
    target.ClearColor({150, 0, 0, 0});
    // Two texels stretch over four pixels, so pixels 0 and 1 see 100 and pixels 2 and 3 see 200.
    // Against the stored 150 that leaves 150, 150, 200, 200.
    Draw(target, PixelQuad(0, 0, 4, 1, 4, 1), "Custom/TraceStamp", p, Blend(BlendMode::Opaque));
    const auto pixels = target.ColorBuffer().Pixels8();
    EXPECT_EQ(pixels[0], 150);
    EXPECT_EQ(pixels[1], 150);
    EXPECT_EQ(pixels[2], 200);
    EXPECT_EQ(pixels[3], 200);
    // Stamping again never lowers it.
    Draw(target, PixelQuad(0, 0, 4, 1, 4, 1), "Custom/TraceStamp", p, Blend(BlendMode::Opaque));
    EXPECT_EQ(pixels[0], 150);
    EXPECT_EQ(pixels[3], 200);
}

TEST(BuiltinShaders, TraceMaskShowsTheTextureWhereTheMaskRedIsHigh) {
    Image texture(3, 1, ImageFormat::RGBA32, {0, 255, 0, 255});
    // The mask has a single channel, so here the red value decides, unlike the alpha mask test,
    // where red is 0 throughout and alpha decides.
    Image mask(3, 1, ImageFormat::R8);  // painted, unpainted, half-painted
    mask.SetPixel(0, 0, {255, 0, 0, 0});
    mask.SetPixel(1, 0, {0, 0, 0, 0});
    mask.SetPixel(2, 0, {128, 0, 0, 0});
    ShaderProperties p;
    p.SetTexture(MAIN_TEX, Point(texture));
    p.SetTexture(MASK_TEX, Point(mask));
    RasterTarget target(3, 1);
    Draw(target, PixelQuad(0, 0, 3, 1, 3, 1), "Custom/TraceMask", p, Blend(BlendMode::Opaque));
    EXPECT_EQ(target.ColorBuffer().GetPixel(0, 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(target.ColorBuffer().GetPixel(1, 0).a, 0);
    // The half-painted texel may land anywhere from 120 to 136; only the two extremes are compared
    // exactly.
    EXPECT_NEAR(target.ColorBuffer().GetPixel(2, 0).a, 128, 8);
}

TEST(BuiltinShaders, LineFillTilesAlongTheLineAndConsumesItFromTheStart) {
    // A 2-texel texture (red, blue) tiled twice along an 8-pixel line: R R B B R R B B, then
    // _FillingValue -0.5 discards the first half.
    Image texture(2, 1);
    texture.SetPixel(0, 0, {255, 0, 0, 255});
    texture.SetPixel(1, 0, {0, 0, 255, 255});
    ShaderProperties p;
    // Tiling carries u past 1, so the texture has to repeat. Pixel 4 has its centre at u = 4.5 / 8
    // * 2 = 1.125, which wraps to 0.125 and reads red.
    p.SetTexture(MAIN_TEX, {&texture, {FilterMode::Point, WrapMode::Repeat}});
    p.SetFloat(PropertyToID("_Tiling"), 2.0f);
    RasterTarget full(8, 1);
    Draw(full, PixelQuad(0, 0, 8, 1, 8, 1), "Custom/LineFill", p, Blend(BlendMode::Opaque));
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    const Color32 expected[8] = {red, red, blue, blue, red, red, blue, blue};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(full.ColorBuffer().GetPixel(x, 0), expected[x]) << "pixel " << x;

    // The property set is reused, so the tiling of 2 still applies. A new target is needed because
    // discarded pixels keep what was there before, and the pixels of the full line would show
    // through.
    p.SetFloat(PropertyToID("_FillingValue"), -0.5f);
    RasterTarget consumed(8, 1);
    Draw(consumed, PixelQuad(0, 0, 8, 1, 8, 1), "Custom/LineFill", p, Blend(BlendMode::Opaque));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(consumed.ColorBuffer().GetPixel(x, 0).a, 0) << "pixel " << x;
    // The remaining half is compared with the same expected colours, so consuming the line must
    // not shift its pattern.
    for (int x = 4; x < 8; ++x)
        EXPECT_EQ(consumed.ColorBuffer().GetPixel(x, 0), expected[x]) << "pixel " << x;
}

TEST(BuiltinShaders, UVScrollMovesByAVectorOrAFloatSpeedAlongU) {
    // A 2-texel texture (red, blue) over two pixels, after one second at half a texture per second.
    Image texture(2, 1);
    texture.SetPixel(0, 0, {255, 0, 0, 255});
    texture.SetPixel(1, 0, {0, 0, 255, 255});
    ShaderContext context;
    context.time = 1.0f;
    const int speed = PropertyToID("_Speed");
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    // The same property is given once as a vector and once as a float, and both must scroll
    // equally. With an offset of 0.5, pixel 0 reads u = 0.75 (blue) and pixel 1 reads 1.25,
    // wrapped to 0.25 (red).
    for (bool asFloat : {false, true}) {
        ShaderProperties p;
        p.SetTexture(MAIN_TEX, {&texture, {FilterMode::Point, WrapMode::Repeat}});
        if (asFloat)
            p.SetFloat(speed, 0.5f);
        else
            p.SetVector(speed, Vector4(0.5f, 0.0f));
        RasterTarget target(2, 1);
        // The rasterizer is called directly so that the context carrying the time can be passed
        // along.
        Rasterizer(1).DrawTriangles(target, PixelQuad(0, 0, 2, 1, 2, 1), {}, Blend(BlendMode::Opaque),
                                    ShaderRegistry::Get("Custom/UVScroll"), p, context);
        EXPECT_EQ(target.ColorBuffer().GetPixel(0, 0), blue) << asFloat;
        EXPECT_EQ(target.ColorBuffer().GetPixel(1, 0), red) << asFloat;
    }
}

TEST(BuiltinShaders, BlurSoftensWhatIsAlreadyDrawn) {
    // A hard black/white edge at x = 8, then a full-screen blur panel over it.
    RasterTarget target(16, 4);
    target.ClearColor({0, 0, 0, 255});
    // No colour property is given, so the quad comes out white; the value 255 checked at x = 15
    // depends on that.
    Draw(target, PixelQuad(8, 0, 16, 4, 16, 4), "Unlit/Color", {}, Blend(BlendMode::Opaque));
    ShaderProperties p;
    p.SetFloat(PropertyToID("_BlurIntensity"), 4.0f);
    Draw(target, PixelQuad(0, 0, 16, 4, 16, 4), "Custom/Blur", p, Blend(BlendMode::Alpha));
    const Image& image = target.ColorBuffer();
    // Before the blur these two pixels were 0 and 255. Both must move clearly towards each other,
    // yet the left one has to stay the darker.
    EXPECT_GT(image.GetPixel(7, 2).r, 40);
    EXPECT_LT(image.GetPixel(8, 2).r, 215);
    EXPECT_LT(image.GetPixel(7, 2).r, image.GetPixel(8, 2).r);
    EXPECT_EQ(image.GetPixel(0, 2).r, 0);  // far from the edge nothing changes
    EXPECT_EQ(image.GetPixel(15, 2).r, 255);
}

TEST(BuiltinShaders, LambertLightsFacesTurnedToTheLight) {
    // All vertices get the same normal, so the lighting is even across the quad and one pixel is
    // enough to check.
    auto litQuad = [](Vector3 normal) {
        auto quad = PixelQuad(0, 0, 2, 2, 2, 2);
        for (RasterVertex& v : quad) v.normal = normal;
        return quad;
    };
    ShaderContext context;
    context.light.direction = {0, 0, 1};  // shining along +z, onto faces whose normal is -z
    context.ambient = {0.2f, 0.2f, 0.2f, 1};
    const Shader& lambert = ShaderRegistry::Get("Lambert");
    ASSERT_TRUE(lambert.usesLighting);
    Rasterizer rasterizer(1);
    RasterTarget facing(2, 2), away(2, 2);
    rasterizer.DrawTriangles(facing, litQuad({0, 0, -1}), {}, Blend(BlendMode::Opaque), lambert, {}, context);
    rasterizer.DrawTriangles(away, litQuad({0, 0, 1}), {}, Blend(BlendMode::Opaque), lambert, {}, context);
    EXPECT_EQ(facing.ColorBuffer().GetPixel(0, 0).r, 255);  // 0.2 ambient + 1 direct, clamped
    // 0.2 * 255 = 51. Here the normal points along the light, and the negative product must count
    // as zero rather than eat into the ambient part.
    EXPECT_EQ(away.ColorBuffer().GetPixel(0, 0).r, 51);     // ambient only
}

TEST(BuiltinShaders, UnknownShaderNamesFallBackToTheSpriteShaderAndLogOnce) {
    // Shared state is reset first, so that an earlier request for the same name cannot affect the
    // warning count.
    Statics::ResetAll();
    int warnings = 0;
    // The sink counts only warnings that mention this name. It captures a local by reference and
    // so must be removed before the test returns.
    const int sink = Log::AddSink([&](LogType type, const std::string& message) {
        if (type == LogType::Warning && message.find("No/SuchShader") != std::string::npos) ++warnings;
    });
    const Shader& first = ShaderRegistry::Get("No/SuchShader");
    const Shader& second = ShaderRegistry::Get("No/SuchShader");
    Log::RemoveSink(sink);
    EXPECT_EQ(&first, &ShaderRegistry::Get("Sprites/Default"));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(warnings, 1);
    // Get substitutes a shader where Find reports null, and the two Get calls above must not have
    // registered the fallback under the unknown name.
    EXPECT_EQ(ShaderRegistry::Find("No/SuchShader"), nullptr);

    for (const char* name :
         {"Sprites/Default", "UI/Default", "Unlit/Texture", "Unlit/Color", "Standard", "Lambert",
          "Custom/AlphaMask", "Custom/TraceStamp", "Custom/TraceMask", "Custom/LineFill", "Custom/UVScroll",
          "Custom/Shine", "Custom/Blur", "Custom/VoidTube"}) {
        // Find is used because Get would hide a missing shader behind the fallback.
        EXPECT_NE(ShaderRegistry::Find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace engine
