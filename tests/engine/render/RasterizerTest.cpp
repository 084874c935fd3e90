/*
 * Draws small sets of triangles into in-memory targets and checks the colour, depth and stencil
 * that come out, or the counts in the returned DrawStats. Vertices come either from the
 * pixel-space helpers or straight in clip space when a test needs its own w. They then pass
 * through DrawTriangles with a RenderState, a registered shader and its properties, and the target
 * is read back pixel by pixel. Where no simple expected value exists, two ways of drawing the same
 * input are compared instead. Random input uses fixed seeds, so a failure can be repeated.
 */
#include "engine/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/base/Log.h"
#include "engine/render/ShaderRegistry.h"
#include "tests/engine/render/RasterTestUtil.h"

namespace engine {
namespace {

using raster_test::Draw;
using raster_test::PixelQuad;
using raster_test::PixelVertex;

ShaderProperties SolidColor(Color color) {
    ShaderProperties p;
    p.SetColor(PropertyToID("_Color"), color);
    return p;
}

// Everything but the blend mode keeps its default, so tests using this also depend on the default
// culling, depth and stencil settings.
RenderState WithBlend(BlendMode mode) {
    RenderState s;
    s.blend = mode;
    return s;
}

// Writes the interpolated uv into red and green, so tests can read interpolation back.
const Shader& UvShader() {
    // The function-local static registers the shader on the first call only; later calls return
    // the same reference, so the name is not registered twice from here.
    static const Shader& shader = ShaderRegistry::Register(
        {"Test/UV", [](const FragmentInput& in, const ShaderProperties&, const ShaderContext&, Color& out) {
             // Alpha is fixed at 1 so that blending cannot disturb the uv values being read back.
             out = {in.uv.x, in.uv.y, 0.0f, 1.0f};
             return true;
         }});
    return shader;
}

TEST(Rasterizer, TrianglesSharingEdgesCoverEachPixelExactlyOnce) {
    // A jittered grid over [4, 60]^2, its two triangles per cell wound either way, some vertices
    // exactly on pixel centres: with additive blending any pixel drawn twice reads 102, a crack 0.
    constexpr int SIZE = 64, CELLS = 8;
    // The seed is fixed, so the grid does not change from run to run.
    std::mt19937 random(7);
    // At most 1.5 px each way against 7 px cells: no triangle can fold over its neighbour.
    std::uniform_int_distribution<int> jitter(-6, 6);
    float gx[CELLS + 1][CELLS + 1], gy[CELLS + 1][CELLS + 1];
    for (int j = 0; j <= CELLS; ++j) {
        for (int i = 0; i <= CELLS; ++i) {
            // Border vertices stay unjittered. This keeps the outline of the grid exactly the
            // square from 4 to 4 + 8 * 7 = 60, which is what the expected coverage below relies
            // on.
            const bool interior = i > 0 && j > 0 && i < CELLS && j < CELLS;
            // Quarter-pixel steps hit centres (x.5) and edges (x.0) often.
            gx[j][i] = 4 + i * 7 + (interior ? jitter(random) * 0.25f : 0);
            gy[j][i] = 4 + j * 7 + (interior ? jitter(random) * 0.25f : 0);
        }
    }
    std::vector<RasterVertex> vertices;
    auto add = [&](int i, int j) { vertices.push_back(PixelVertex(gx[j][i], gy[j][i], SIZE, SIZE)); };
    for (int j = 0; j < CELLS; ++j) {
        for (int i = 0; i < CELLS; ++i) {
            const bool flip = (i + j) % 2 == 0;
            // Both triangles of a cell start with the same winding and share the diagonal from (i,
            // j) to (i + 1, j + 1). Swapping the last two vertices of exactly one of them makes
            // the windings opposite, and which one is swapped alternates like a chessboard. Shared
            // edges are therefore walked in varying directions, which a fill rule has to handle.
            // The default state must cull neither winding.
            add(i, j), add(i + 1, j), add(i + 1, j + 1);
            if (flip) std::swap(vertices[vertices.size() - 1], vertices[vertices.size() - 2]);
            add(i, j), add(i + 1, j + 1), add(i, j + 1);
            if (!flip) std::swap(vertices[vertices.size() - 1], vertices[vertices.size() - 2]);
        }
    }
    // With one byte per pixel, the buffer can be indexed directly as x + y * SIZE. Additive
    // blending makes the byte a draw counter: 51 for one hit, 102 for two.
    RasterTarget target(SIZE, SIZE, ImageFormat::R8);
    Draw(target, vertices, "Unlit/Color", SolidColor({0.2f, 0.2f, 0.2f, 1.0f}),
         WithBlend(BlendMode::Additive));

    const auto pixels = target.ColorBuffer().Pixels8();
    int wrong = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Coverage is decided at pixel centres: pixel 4 has its centre at 4.5 and pixel 59 at
            // 59.5, both inside, while pixel 60 has it at 60.5, outside. Hence the lower bound is
            // inclusive and the upper one exclusive.
            const bool inside = x >= 4 && x < 60 && y >= 4 && y < 60;
            const int expected = inside ? 51 : 0;
            // The increment sits behind the && and so runs only on a mismatch. Every wrong pixel
            // is counted, but just the first five are printed.
            if (pixels[x + y * SIZE] != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(pixels[x + y * SIZE])
                              << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Rasterizer, DepthTestKeepsTheNearerTriangleWhicheverIsDrawnFirst) {
    RenderState state = WithBlend(BlendMode::Opaque);
    state.depthTest = true;
    state.depthWrite = true;
    // Both quads fill the whole 8 x 8 target and differ only in z, so any one pixel is enough to
    // tell which of them won.
    const auto nearQuad = PixelQuad(0, 0, 8, 8, 8, 8, -0.5f);
    const auto farQuad = PixelQuad(0, 0, 8, 8, 8, 8, 0.5f);
    const ShaderProperties red = SolidColor({1, 0, 0, 1}), green = SolidColor({0, 1, 0, 1});

    // The last argument asks for a depth buffer, which the depth state needs to have something to
    // compare with and write to.
    RasterTarget nearFirst(8, 8, ImageFormat::RGBA32, true);
    Draw(nearFirst, nearQuad, "Unlit/Color", red, state);
    Draw(nearFirst, farQuad, "Unlit/Color", green, state);
    EXPECT_EQ(nearFirst.ColorBuffer().GetPixel(3, 3), Color32(255, 0, 0, 255));
    EXPECT_NEAR(nearFirst.DepthAt(3, 3), 0.25f, 1e-6f);  // clip z -0.5 is depth 0.25

    RasterTarget farFirst(8, 8, ImageFormat::RGBA32, true);
    // The reverse order guards against a test that merely keeps whatever came first: here the
    // second quad has to replace the colour already there.
    Draw(farFirst, farQuad, "Unlit/Color", green, state);
    Draw(farFirst, nearQuad, "Unlit/Color", red, state);
    EXPECT_EQ(farFirst.ColorBuffer().GetPixel(3, 3), Color32(255, 0, 0, 255));

    // Without depth writes the first quad leaves no trace in the buffer.
    state.depthWrite = false;
    RasterTarget noWrite(8, 8, ImageFormat::RGBA32, true);
    // The depth test is still on, but the far quad is compared with the cleared depth rather than
    // with 0.25. It passes and paints green over the nearer red.
    Draw(noWrite, nearQuad, "Unlit/Color", red, state);
    Draw(noWrite, farQuad, "Unlit/Color", green, state);
    EXPECT_EQ(noWrite.ColorBuffer().GetPixel(3, 3), Color32(0, 255, 0, 255));
}

TEST(Rasterizer, StencilMasksShowInsideOrOutside) {
    // The mask covers the left half and writes only stencil.
    RenderState mask;
    // Colour writes are off, so the blue given to the mask draw below must never show up. The
    // compare function is left at its default, which has to let the mask through on a buffer of
    // zeros.
    mask.colorWrite = false;
    mask.stencil.enabled = true;
    mask.stencil.reference = 1;
    mask.stencil.pass = StencilOp::Replace;

    RenderState inside = WithBlend(BlendMode::Opaque);
    inside.stencil.enabled = true;
    inside.stencil.reference = 1;
    inside.stencil.compare = CompareFunction::Equal;
    // Copied from the state above, so both share reference 1 and differ only in the comparison.
    // Set the shared fields before this line.
    RenderState outside = inside;
    outside.stencil.compare = CompareFunction::NotEqual;

    for (const auto& [state, leftDrawn] : {std::pair{inside, true}, std::pair{outside, false}}) {
        // A fresh target for each state, since stencil values left from the previous round would
        // spoil the checks for 0 and 1. The two flags turn depth off and stencil on.
        RasterTarget target(8, 4, ImageFormat::RGBA32, false, true);
        Draw(target, PixelQuad(0, 0, 4, 4, 8, 4), "Unlit/Color", SolidColor({0, 0, 1, 1}), mask);
        EXPECT_EQ(target.ColorBuffer().GetPixel(1, 1), Color32(0, 0, 0, 0)) << "the mask drew colour";
        EXPECT_EQ(target.StencilAt(1, 1), 1);
        EXPECT_EQ(target.StencilAt(6, 1), 0);

        // This quad spans both halves, so the stencil test alone decides where white lands. Pixels
        // it rejects keep the cleared transparent black.
        Draw(target, PixelQuad(0, 0, 8, 4, 8, 4), "Unlit/Color", SolidColor({1, 1, 1, 1}), state);
        const Color32 white(255, 255, 255, 255), clear(0, 0, 0, 0);
        EXPECT_EQ(target.ColorBuffer().GetPixel(1, 2), leftDrawn ? white : clear);
        EXPECT_EQ(target.ColorBuffer().GetPixel(6, 2), leftDrawn ? clear : white);
    }
}

TEST(Rasterizer, BlendModesCombineSourceAndDestination) {
    struct Case {
        const char* name;
        BlendMode mode;
        Color source;
        Color32 expected;  // over an opaque dst of (0, 0, 255, 255), or (0, 0, 255, 0) for the last
        // Declared last with a default, so that a case can leave it out and get opaque blue.
        Color32 dst = {0, 0, 255, 255};
    };
    // For the alpha case, red is 255 * 0.5 = 127.5, blue is 255 * (1 - 0.5) = 127.5 and alpha is
    // 0.5 + 1 * 0.5 = 1. Over the transparent target the colour comes out the same, because
    // destination alpha does not weight it, but alpha is 0.5 + 0 * 0.5, or 128. Multiply fades its
    // factor towards 1 as source alpha falls, which is why a fully transparent black source
    // changes nothing.
    const Case cases[] = {
        {"opaque replaces", BlendMode::Opaque, {1, 0, 0, 0.5f}, {255, 0, 0, 128}},
        {"alpha lerps by source alpha", BlendMode::Alpha, {1, 0, 0, 0.5f}, {128, 0, 128, 255}},
        {"premultiplied adds the source as given",
         BlendMode::Premultiplied,
         {0.5f, 0, 0, 0.5f},
         {128, 0, 128, 255}},
        {"additive adds source times alpha", BlendMode::Additive, {1, 1, 0, 0.5f}, {128, 128, 255, 255}},
        {"multiply darkens by the source", BlendMode::Multiply, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 128, 255}},
        {"multiply by a transparent source is a no-op", BlendMode::Multiply, {0, 0, 0, 0}, {0, 0, 255, 255}},
        {"alpha over a transparent target",
         BlendMode::Alpha,
         {1, 0, 0, 0.5f},
         {128, 0, 128, 128},
         {0, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        RasterTarget target(2, 2);
        target.ClearColor(c.dst);
        Draw(target, PixelQuad(0, 0, 2, 2, 2, 2), "Unlit/Color", SolidColor(c.source), WithBlend(c.mode));
        const Color32 got = target.ColorBuffer().GetPixel(1, 1);
        // Halves such as 127.5 may round either way, so one step of difference per channel is
        // accepted.
        for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(got[ch], c.expected[ch], 1) << c.name << " channel " << ch;
    }
}

TEST(Rasterizer, ClipsTrianglesCrossingTheNearPlane) {
    // A floor triangle (view y = -1) running from depth 2 to behind the camera, under a simple
    // perspective projection (w = view depth, near 0.1, far 10). Its visible part lies entirely in
    // the lower quarter of the screen; unclipped, the vertex behind the camera would flip to the top.
    constexpr float n = 0.1f, f = 10.0f;
    // Maps depth n to z = -w and depth f to z = w, so the near plane is where z + w = 0. Since x
    // and y are not scaled, ndc y is simply y / depth.
    auto project = [&](float x, float y, float depth) {
        RasterVertex v;
        v.position = {x, y, (depth * (f + n) - 2 * f * n) / (f - n), depth};
        return v;
    };
    // The first two vertices land at ndc y = -1 / 2 = -0.5, and the floor leaves the bottom of the
    // screen at depth 1, where y / w = -1. The last one has w = -1, so dividing without clipping
    // would put it at -1 / -1 = +1, the top edge.
    const std::vector<RasterVertex> floor = {project(-1, -1, 2), project(1, -1, 2), project(0, -1, -1)};
    RasterTarget target(32, 32);
    const DrawStats stats =
        Draw(target, floor, "Unlit/Color", SolidColor({1, 1, 1, 1}), WithBlend(BlendMode::Opaque));
    // Only a lower bound, because cutting one corner off a triangle leaves four sides, which may
    // be drawn as more than one triangle.
    EXPECT_GE(stats.trianglesRasterized, 1);

    EXPECT_EQ(target.ColorBuffer().GetPixel(16, 2).a, 255) << "the near part of the floor is drawn";
    // The floor ends at ndc y = -0.5, which is row 8 of 32. Starting at row 12 leaves a margin, so
    // rounding at the far edge cannot fail the test.
    for (int y = 12; y < 32; ++y) {  // ndc y above -0.25: nothing of this floor can be there
        for (int x = 0; x < 32; ++x) ASSERT_EQ(target.ColorBuffer().GetPixel(x, y).a, 0) << x << ", " << y;
    }

    // Wholly behind the camera: nothing at all.
    const std::vector<RasterVertex> behind = {project(-1, -1, -2), project(1, -1, -2), project(0, 1, -3)};
    // The target still holds the floor from before, so this checks the triangle count and not the
    // pixels.
    EXPECT_EQ(Draw(target, behind, "Unlit/Color").trianglesRasterized, 0);
}

TEST(Rasterizer, InterpolatesPerspectiveCorrectly) {
    // The left edge at w = 1, the right at w = 3; u runs 0..1 left to right.
    auto vertex = [](float ndcX, float ndcY, float w, float u) {
        RasterVertex v;
        // Multiplying by w up front cancels the later divide, so the vertex lands exactly at the
        // given ndc position whatever its w. That keeps the strip a plain full-screen rectangle
        // with w varying across it.
        v.position = {ndcX * w, ndcY * w, 0.0f, w};
        v.uv = {u, 0.5f};
        return v;
    };
    const std::vector<RasterVertex> strip = {vertex(-1, -1, 1, 0), vertex(1, -1, 3, 1), vertex(1, 1, 3, 1),
                                             vertex(-1, -1, 1, 0), vertex(1, 1, 3, 1),  vertex(-1, 1, 1, 0)};
    RasterTarget target(64, 4);
    Rasterizer rasterizer(1);
    rasterizer.DrawTriangles(target, strip, {}, WithBlend(BlendMode::Opaque), UvShader(), {});
    for (int x : {8, 31, 50}) {
        const float b = (x + 0.5f) / 64.0f;                    // screen-space position across the strip
        // Interpolates u / w and 1 / w linearly, then divides. At column 31, b is 0.492 and u is
        // 0.164 / (0.508 + 0.164) = 0.244, about half of what plain linear interpolation would
        // give, so the tolerance cannot hide the difference.
        const float u = (b / 3.0f) / ((1.0f - b) + b / 3.0f);  // what perspective correction gives
        EXPECT_NEAR(target.ColorBuffer().GetPixel(x, 1).r / 255.0f, u, 1.5f / 255.0f) << "column " << x;
    }
}

TEST(Rasterizer, MinifiedTrilinearTexturesReadTheMipTheirFootprintNeeds) {
    // 16x16 texels onto 4x4 pixels: each pixel covers a 4x4 block holding one white texel, away from
    // where level 0 would be sampled. Only the derivatives can pick mip level 2, whose texels average
    // each block (255 / 16).
    Image texture(16, 16, ImageFormat::RGBA32, {0, 0, 0, 255});
    // White texels sit at 3, 7, 11 and 15 on both axes, the last corner of each 4 x 4 block. Pixel
    // (1, 2) has its centre at texel position (6, 10), where bilinear filtering reads texels 5 and
    // 6 by 9 and 10, which are all black.
    for (int y = 3; y < 16; y += 4)
        for (int x = 3; x < 16; x += 4) texture.SetPixel(x, y, {255, 255, 255, 255});
    // Must come before the trilinear draw: without mips it would read level 0 and return black.
    texture.GenerateMips();
    ShaderProperties p;
    p.SetTexture(PropertyToID("_MainTex"), {&texture, {FilterMode::Trilinear, WrapMode::Clamp}});
    RasterTarget target(4, 4);
    Draw(target, PixelQuad(0, 0, 4, 4, 4, 4), "Sprites/Default", p, WithBlend(BlendMode::Opaque));
    // A step of 4 texels per pixel gives lod log2(4) = 2, and 255 / 16 rounds to 16. The tolerance
    // leaves room for rounding at each mip level.
    EXPECT_NEAR(target.ColorBuffer().GetPixel(1, 2).r, 16, 2);

    // Plain bilinear stays on level 0 even though the mips exist. The target can be reused because
    // opaque blending overwrites the earlier 16.
    p.SetTexture(PropertyToID("_MainTex"), {&texture, {FilterMode::Bilinear, WrapMode::Clamp}});
    Draw(target, PixelQuad(0, 0, 4, 4, 4, 4), "Sprites/Default", p, WithBlend(BlendMode::Opaque));
    EXPECT_EQ(target.ColorBuffer().GetPixel(1, 2).r, 0);
}

TEST(Rasterizer, CullsByWindingOnlyWhenAsked) {
    // Clockwise on screen is the front face.
    const std::vector<RasterVertex> clockwise = {PixelVertex(0, 0, 4, 4), PixelVertex(0, 4, 4, 4),
                                                 PixelVertex(4, 0, 4, 4)};
    // Swapping two vertices reverses the winding and keeps the same area, so culling is the only
    // thing that can make the counts differ.
    const std::vector<RasterVertex> counter = {clockwise[0], clockwise[2], clockwise[1]};
    RasterTarget target(4, 4);
    RenderState state;
    for (auto [cull, cwDrawn, ccwDrawn] : {std::tuple{CullMode::Off, 1, 1}, std::tuple{CullMode::Back, 1, 0},
                                           std::tuple{CullMode::Front, 0, 1}}) {
        state.cull = cull;
        // Culled triangles are left out of trianglesRasterized, so the count shows the outcome and
        // the target needs no clearing between draws.
        EXPECT_EQ(Draw(target, clockwise, "Unlit/Color", {}, state).trianglesRasterized, cwDrawn);
        EXPECT_EQ(Draw(target, counter, "Unlit/Color", {}, state).trianglesRasterized, ccwDrawn);
    }
}

TEST(Rasterizer, DrawsOnlyInsideViewportAndScissor) {
    RasterTarget target(16, 16);
    // The quad fills clip space from -1 to 1, so it is squeezed into x 8 to 16 and y 0 to 8. The
    // scissor then keeps only x 8 to 12 of that.
    target.SetViewport({8, 0, 8, 8});  // clip space maps onto the lower-right quarter
    target.SetScissor(RectInt{8, 0, 4, 8});
    Draw(target, PixelQuad(0, 0, 16, 16, 16, 16), "Unlit/Color", SolidColor({1, 1, 1, 1}),
         WithBlend(BlendMode::Opaque));
    // A reference and not a copy, so the checks after the clear below see the new contents.
    const Image& image = target.ColorBuffer();
    EXPECT_EQ(image.GetPixel(9, 2).a, 255);
    EXPECT_EQ(image.GetPixel(13, 2).a, 0) << "outside the scissor";
    EXPECT_EQ(image.GetPixel(9, 9).a, 0) << "outside the viewport";
    EXPECT_EQ(image.GetPixel(2, 2).a, 0) << "outside the viewport";

    // Clears respect the same area.
    target.SetScissor(std::nullopt);
    target.ClearColor({9, 9, 9, 9});
    // This pixel was outside the old scissor but is inside the viewport, so it proves that the
    // scissor was lifted. The next one shows that the viewport still limits the clear.
    EXPECT_EQ(image.GetPixel(14, 2), Color32(9, 9, 9, 9));
    EXPECT_EQ(image.GetPixel(2, 2), Color32(0, 0, 0, 0));
}

TEST(Rasterizer, ThreadedDrawsMatchTheSingleThreadedResult) {
    constexpr int SIZE = 256;
    std::mt19937 random(11);
    // Coordinates reach 40 pixels past each side, so many triangles cross the target's edges and
    // have to be cut there.
    std::uniform_real_distribution<float> coord(-40.0f, SIZE + 40.0f), unit(0.0f, 1.0f);
    std::vector<RasterVertex> vertices;
    // The 300 triangles overlap heavily, so a thread that drew them out of order would leave
    // different bytes. They are generated once and shared by the renders below, which makes the
    // results comparable.
    for (int i = 0; i < 300 * 3; ++i) {
        vertices.push_back(PixelVertex(coord(random), coord(random), SIZE, SIZE, {unit(random), unit(random)},
                                       0.0f, {unit(random), unit(random), unit(random), unit(random)}));
    }
    Image texture(8, 8);
    for (int i = 0; i < 64; ++i)
        texture.SetPixel(i % 8, i / 8, {uint8_t(i * 4), uint8_t(255 - i * 4), 90, 200});
    ShaderProperties properties;
    properties.SetTexture(PropertyToID("_MainTex"), {&texture, {FilterMode::Bilinear, WrapMode::Repeat}});

    // Batched, each triangle is its own draw, so the bands run many draws in order.
    auto render = [&](int threads, bool batched) {
        RasterTarget target(SIZE, SIZE);
        target.ClearColor({20, 30, 40, 255});
        Rasterizer rasterizer(threads);
        rasterizer.SetParallelThreshold(0);
        const Shader& shader = ShaderRegistry::Get("Sprites/Default");
        if (batched) {
            // Between here and EndBatch the vertices, texture, properties and target must stay
            // alive and unchanged, as the draws may run later. The pixels are taken only after the
            // batch has ended.
            rasterizer.BeginBatch();
            for (size_t i = 0; i < vertices.size(); i += 3) {
                rasterizer.DrawTriangles(target, std::span(vertices).subspan(i, 3), {}, RenderState{}, shader,
                                         properties);
            }
            EXPECT_GT(rasterizer.EndBatch().fragmentsShaded, 0);
        } else {
            rasterizer.DrawTriangles(target, vertices, {}, RenderState{}, shader, properties);
        }
        return target.TakeColorBuffer();
    };
    const Image single = render(1, false);
    // The remaining three combinations of thread count and batching, compared with the plain
    // single-threaded draw.
    for (auto [threads, batched] : {std::pair{4, false}, std::pair{1, true}, std::pair{4, true}}) {
        const Image other = render(threads, batched);
        // Stops the test if the sizes differ, because std::equal reads as many bytes from the
        // second image as the first one has.
        ASSERT_EQ(single.ByteCount(), other.ByteCount());
        EXPECT_TRUE(std::equal(single.Bytes(), single.Bytes() + single.ByteCount(), other.Bytes()))
            << threads << " threads, batched " << batched;
    }
}

// The default sprite shader without its span loop: every fragment through the shader function.
const Shader& GeneralSpriteShader() {
    // The explicit return type matters: without it the lambda would return a Shader by value, and
    // the static would refer to a separate copy instead of the registered one.
    static const Shader& shader = []() -> const Shader& {
        // Changes are made on a copy, so the shared default shader keeps its span loop for the
        // other side of the comparison.
        Shader copy = ShaderRegistry::Get("Sprites/Default");
        copy.name = "Test/SpriteGeneral";
        copy.spriteSpan = false;
        return ShaderRegistry::Register(copy);
    }();
    return shader;
}

TEST(Rasterizer, TheSpriteSpanLoopDrawsWhatTheGeneralPathDraws) {
    constexpr int SIZE = 96;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    Image texture(13, 9);  // odd sizes, so repeat cannot lean on a power of two
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 13; ++x) {
            // Where x + y is a multiple of 5 the texel is fully transparent but keeps a random
            // colour, so filtering that treats hidden colour differently in the two paths would
            // show.
            const bool clear = (x + y) % 5 == 0;
            texture.SetPixel(x, y,
                             {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)),
                              uint8_t(clear ? 0 : byte(random))});
        }
    }
    // Random colour and alpha underneath, so that blending is compared over many different
    // destinations.
    Image background(SIZE, SIZE);
    for (int i = 0; i < SIZE * SIZE; ++i) {
        background.SetPixel(
            i % SIZE, i / SIZE,
            {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random))});
    }
    // A rotated, scaled quad with uv running past 0..1, as two triangles.
    auto quad = [&](float degrees, float scale, float uvSpan, Color tint) {
        // The corners are at plus or minus 1, so scale is half the side in pixels: 30 gives a 60
        // pixel square around the centre at 48. The cases with 45 and 60 reach past the target's
        // edges.
        const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r) * scale, s = std::sin(r) * scale;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::vector<RasterVertex> v;
        for (int i : {0, 1, 2, 0, 2, 3}) {
            const float x = SIZE / 2.0f + corners[i][0] * c - corners[i][1] * s;
            const float y = SIZE / 2.0f + corners[i][0] * s + corners[i][1] * c;
            // The offsets push uv below 0 as well: with a span of 2.5, u runs from -0.2 to 2.3, so
            // repeat wraps on both sides and clamp is exercised too.
            v.push_back(PixelVertex(x, y, SIZE, SIZE, {uv[i][0] * uvSpan - 0.2f, uv[i][1] * uvSpan - 0.1f},
                                    0.0f, tint));
        }
        return v;
    };
    struct Case {
        FilterMode filter;
        WrapMode wrap;
        float degrees, scale, uvSpan;
        Color tint, color;
    };
    const Case cases[] = {
        {FilterMode::Point, WrapMode::Clamp, 0, 30, 1, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {FilterMode::Point, WrapMode::Repeat, 33, 40, 2.5f, {0.9f, 0.5f, 0.7f, 0.8f}, {1, 1, 1, 1}},
        {FilterMode::Bilinear, WrapMode::Clamp, 71, 45, 1.3f, {0.4f, 1, 0.6f, 0.5f}, {1, 0.8f, 1, 0.9f}},
        {FilterMode::Bilinear, WrapMode::Repeat, 200, 60, 3, {1, 1, 1, 1}, {0.5f, 0.5f, 1, 1}},
        {FilterMode::Trilinear, WrapMode::Clamp, 12, 20, 1, {1, 0.2f, 0.2f, 1}, {1, 1, 1, 1}},  // no mips
        {FilterMode::Bilinear, WrapMode::Clamp, 45, 35, 1, {1, 1, 1, 0}, {1, 1, 1, 1}},         // invisible
    };
    for (const Case& c : cases) {
        ShaderProperties properties;
        properties.SetTexture(PropertyToID("_MainTex"), {&texture, {c.filter, c.wrap}});
        properties.SetColor(PropertyToID("_Color"), c.color);
        const auto vertices = quad(c.degrees, c.scale, c.uvSpan, c.tint);
        RasterTarget fast(SIZE, SIZE), general(SIZE, SIZE);
        // Both targets start from the same picture, so any difference left afterwards comes from
        // the drawing path.
        fast.ColorBuffer() = background;
        general.ColorBuffer() = background;
        Rasterizer rasterizer(1);
        const DrawStats a = rasterizer.DrawTriangles(fast, vertices, {}, RenderState{},
                                                     ShaderRegistry::Get("Sprites/Default"), properties);
        const DrawStats b =
            rasterizer.DrawTriangles(general, vertices, {}, RenderState{}, GeneralSpriteShader(), properties);
        // Counts must match exactly, so the two paths agree on coverage even where a fragment is
        // invisible.
        EXPECT_EQ(a.fragmentsShaded, b.fragmentsShaded);
        int worst = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const Color32 p = fast.ColorBuffer().GetPixel(x, y), q = general.ColorBuffer().GetPixel(x, y);
                for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
            }
        }
        // The two paths may round differently, so up to 2 steps in a channel are tolerated; the
        // worst channel of the whole target is what counts.
        EXPECT_LE(worst, 2) << "filter " << int(c.filter) << ", wrap " << int(c.wrap) << ", " << c.degrees
                            << " degrees";
    }
}

TEST(Rasterizer, HostileVerticesNeitherCrashNorSpill) {
    // Not-a-number fails every ordered comparison, so range checks can let it slip through;
    // infinities turn into it once subtracted from each other.
    const float nan = std::nanf(""), inf = INFINITY;
    auto v = [](float x, float y, float z, float w) {
        RasterVertex r;
        r.position = {x, y, z, w};
        return r;
    };
    const std::vector<RasterVertex> cases[] = {
        {v(nan, 0, 0, 1), v(1, 0, 0, 1), v(0, 1, 0, 1)},
        {v(-inf, -1, 0, 1), v(inf, -1, 0, 1), v(0, inf, 0, 1)},
        {v(-1e30f, -1e30f, 0, 1), v(1e30f, -1e30f, 0, 1), v(0, 1e30f, 0, 1)},  // covers everything
        {v(0, 0, 0, 0), v(1, 0, 0, 0), v(0, 1, 0, 0)},                         // w = 0
        {v(0, 0, 0, 1), v(0.5f, 0.5f, 0, 1), v(1, 1, 0, 1)},                   // zero area
    };
    for (const auto& triangle : cases) {
        RasterTarget target(8, 8);
        // A scissor smaller than the target makes spilling visible even for the triangle that
        // covers everything.
        target.SetScissor(RectInt{2, 2, 4, 4});
        Draw(target, triangle, "Unlit/Color", SolidColor({1, 1, 1, 1}), WithBlend(BlendMode::Opaque));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inScissor = x >= 2 && x < 6 && y >= 2 && y < 6;
                // Nothing is asserted inside the scissor, because what such input should draw
                // there is left open. The test asks only that the draw returns and that pixels
                // outside stay clear.
                if (!inScissor) {
                    ASSERT_EQ(target.ColorBuffer().GetPixel(x, y).a, 0) << x << ", " << y;
                }
            }
        }
    }
}

TEST(Rasterizer, SkipsTrianglesWithBadIndicesAndLogs) {
    std::vector<std::string> errors;
    // The sink captures errors by reference, so it has to be removed before that vector goes away.
    // Removal comes before the first ASSERT, which could otherwise leave the test early with the
    // sink still installed.
    const int sink = Log::AddSink([&](LogType type, const std::string& message) {
        if (type == LogType::Error) errors.push_back(message);
    });
    const auto quad = PixelQuad(0, 0, 4, 4, 4, 4);
    // The quad has six vertices, so 99 is out of range. The first triangle is valid and must still
    // be drawn; only the second is dropped.
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 99};
    RasterTarget target(4, 4);
    Rasterizer rasterizer(1);
    const DrawStats stats = rasterizer.DrawTriangles(target, quad, indices, RenderState{},
                                                     ShaderRegistry::Get("Unlit/Color"), {});
    Log::RemoveSink(sink);
    EXPECT_EQ(stats.trianglesRasterized, 1);
    // An ASSERT, because the next line reads errors[0] and that needs at least one entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("indices"), std::string::npos);
}

}  // namespace
}  // namespace engine
