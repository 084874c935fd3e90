/*
 * Checks painting on a sprite by driving a real surface in a small test world and reading pixels
 * back from its layer image. A test sets brush, tool or mask first, then sends a point through the
 * input and finishes the stroke, and only then looks at the layer. The undo history, the shared
 * controller settings and the eraser go through that same path. The last test leaves the world out
 * and stamps straight onto a bare image, so blending can be checked apart from component set-up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "libs/paint/BrushStamp.h"
#include "libs/paint/PaintController.h"
#include "libs/paint/PaintManager.h"

namespace {

using namespace libs::paint;

struct SurfaceFixture : ::testing::Test {
    engine::testing::World world;
    // The sprite below is built from this texture, so the texture has to be declared first:
    // members are initialised in declaration order.
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>(
        engine::Image(20, 10, engine::ImageFormat::RGBA32, {255, 255, 255, 255}));
    std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Make(*texture, engine::Rect(0, 0, 20, 10), {0.5f, 0.5f}, 10.0f);

    PaintManager& MakeSurface() {
        auto& object = world.Create("Canvas");
        object.AddComponent<engine::SpriteRenderer>().SetSprite(sprite.get());
        auto& surface = object.AddComponent<PaintManager>();
        // A surface is not ready when the component is added, so the helper runs two frames before
        // handing it over; a test that painted earlier would have no initialised layer to read.
        world.Frame(2);
        return surface;
    }
    static engine::Color32 At(PaintManager& s, int x, int y) {
        return s.layerTexture()->image().GetPixel(x, y);
    }
};

TEST_F(SurfaceFixture, a_surface_initialises_on_a_later_frame_from_a_copy_of_its_sprite) {
    auto& object = world.Create("Canvas");
    object.AddComponent<engine::SpriteRenderer>().SetSprite(sprite.get());
    auto& surface = object.AddComponent<PaintManager>();
    EXPECT_FALSE(surface.initialized());
    world.Frame(2);
    ASSERT_TRUE(surface.initialized());
    EXPECT_EQ(surface.layerTexture()->width(), 20);
    EXPECT_NE(surface.layerTexture(), texture.get());
    surface.Dispose();
    // Disposing has to put the original sprite back on the renderer, which showed the painted copy
    // until then.
    EXPECT_EQ(object.GetComponent<engine::SpriteRenderer>()->sprite.get(), sprite.get());
}

TEST_F(SurfaceFixture, brush_size_is_a_radius_in_sprite_units_whatever_the_scale) {
    PaintManager& surface = MakeSurface();
    // The scale is there to catch a wrong conversion. The radius is 0.3 * 10 = 3 pixels, so x = 12
    // (2 away) is painted and x = 15 (5 away) is not. Multiplying by the scale would give 15
    // pixels and reach x = 15; dividing would give 0.6 and miss x = 12.
    surface.gameObject().transform().SetLocalScale({5, 5, 1});
    surface.brush().size = 0.3f;  // 3 pixels at 10 pixels per unit
    surface.brush().SetColor({1, 0, 0, 1});
    surface.input().DrawPoint({10, 5});
    surface.input().FinishPainting();
    EXPECT_EQ(At(surface, 10, 5), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(surface, 12, 5), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(surface, 15, 5), (engine::Color32{255, 255, 255, 255}));
    // The source texture is untouched.
    EXPECT_EQ(texture->image().GetPixel(10, 5), (engine::Color32{255, 255, 255, 255}));
}

TEST_F(SurfaceFixture, undo_and_redo_step_over_recorded_strokes_only) {
    PaintManager& surface = MakeSurface();
    // Two pixels of radius keep the strokes at x = 3, 10 and 16 from overlapping, so each sampled
    // pixel tells of one stroke only.
    surface.brush().size = 0.2f;
    surface.brush().SetColor({1, 0, 0, 1});
    EXPECT_FALSE(surface.undo().CanUndo());
    surface.input().DrawPoint({3, 5});
    surface.input().FinishPainting();
    // Strokes while disabled join the next recorded state.
    surface.undo().Disable();
    surface.input().DrawPoint({10, 5});
    surface.input().FinishPainting();
    surface.undo().Enable();
    surface.input().DrawPoint({16, 5});
    surface.input().FinishPainting();
    // The three states are the blank layer, the first stroke, and the second and third strokes
    // together.
    EXPECT_EQ(surface.undo().stateCount(), 3);

    // Green tells paint from background: red paint has 0, white has 255. The first undo returns to
    // the state after stroke one, so the unrecorded stroke at x = 10 vanishes along with the one
    // at x = 16.
    ASSERT_TRUE(surface.undo().Undo());
    EXPECT_EQ(At(surface, 3, 5).g, 0);
    EXPECT_EQ(At(surface, 10, 5).g, 255);
    EXPECT_EQ(At(surface, 16, 5).g, 255);
    ASSERT_TRUE(surface.undo().Undo());
    EXPECT_EQ(At(surface, 3, 5).g, 255);
    EXPECT_FALSE(surface.undo().CanUndo());
    ASSERT_TRUE(surface.undo().Redo());
    ASSERT_TRUE(surface.undo().Redo());
    EXPECT_EQ(At(surface, 16, 5).g, 0);
    EXPECT_FALSE(surface.undo().CanRedo());
}

TEST_F(SurfaceFixture, shared_settings_replace_the_surface_brush_and_the_mask_gates_paint) {
    PaintManager& surface = MakeSurface();
    auto& mask = engine::NewObject<engine::Texture2D>(20, 10);
    // Only columns 0 to 9 of the mask are made opaque white, so paint is expected in the left half
    // alone.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) mask.pixels().SetPixel(x, y, {255, 255, 255, 255});
    }
    surface.material->SetTexture(PaintManager::MASK_TEXTURE, &mask);
    PaintController::Instance().useSharedSettings = true;
    // A radius of 2.0 is 20 pixels, enough to cover the whole layer from x = 10. The white pixel
    // at x = 15 is therefore down to the mask and not to the brush's reach.
    PaintController::Instance().brush().size = 2.0f;
    PaintController::Instance().brush().SetColor({0, 0, 1, 1});
    surface.brush().SetColor({1, 0, 0, 1});
    surface.input().DrawPoint({10, 5});
    surface.input().FinishPainting();
    EXPECT_EQ(At(surface, 2, 5), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(surface, 15, 5), (engine::Color32{255, 255, 255, 255}));
}

TEST_F(SurfaceFixture, fill_clears_the_layer_and_erase_lowers_alpha) {
    PaintManager& surface = MakeSurface();
    surface.SetTool(PaintToolType::Eraser);
    surface.brush().size = 0.2f;
    surface.input().DrawPoint({5, 5});
    surface.input().FinishPainting();
    EXPECT_EQ(At(surface, 5, 5).a, 0);
    EXPECT_EQ(At(surface, 5, 5).r, 255);
    // The fill is followed by a render before the layer is read. Pixel (15, 2) lies well outside
    // the eraser's 2 pixel radius around (5, 5), so only the fill can have cleared it.
    surface.currentTool()->FillWithColor({0, 0, 0, 0});
    surface.Render();
    EXPECT_EQ(At(surface, 15, 2), (engine::Color32{0, 0, 0, 0}));
}

TEST(BrushStamp, modes_blend_as_documented) {
    // A fully transparent colour separates the first two modes: Default overwrites the pixel with
    // it, while Additive leaves the pixel as it was. Erase ignores the brush's white and takes
    // away alpha only.
    struct Case {
        PaintMode mode;
        engine::Color color;
        engine::Color32 before, after;
    } cases[] = {
        {PaintMode::Default, {1, 0, 0, 1}, {0, 0, 255, 255}, {255, 0, 0, 255}},
        {PaintMode::Default, {0, 0, 0, 0}, {0, 0, 255, 255}, {0, 0, 0, 0}},
        {PaintMode::Additive, {0, 0, 0, 0}, {0, 0, 255, 255}, {0, 0, 255, 255}},
        {PaintMode::Additive, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 255, 0, 255}},
        {PaintMode::Erase, {1, 1, 1, 1}, {10, 20, 30, 255}, {10, 20, 30, 0}},
    };
    for (const Case& c : cases) {
        engine::Image layer(5, 5, engine::ImageFormat::RGBA32, c.before);
        BrushStamp::Source source;
        source.color = c.color;
        source.radiusPixels = 2.0f;
        // Pixel (2, 2) spans 2 to 3, so 2.5 is its exact centre and the stamp acts on it at full
        // strength.
        BrushStamp::Draw(layer, nullptr, c.mode, 2.5f, 2.5f, source);
        EXPECT_EQ(layer.GetPixel(2, 2), c.after) << static_cast<int>(c.mode);
    }
}

}  // namespace
