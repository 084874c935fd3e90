/*
 * Runs four cases through a BrushSetter, each in its own World, to see which of two brushes it
 * writes: the one on the PaintManager beside it or the one shared through PaintController. The
 * setter starts with no surface to paint on, waits, and applies its data once a PaintManager
 * appears. Sizes and modes are preset to values that differ from the setter's, so a setting it
 * left alone can be told from one it wrote.
 */
#include <gtest/gtest.h>

#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "libs/paint/PaintController.h"

namespace {

using namespace YolBase::Core::GameTemplates::Coloring;
using libs::paint::PaintController;
using libs::paint::PaintManager;
using libs::paint::PaintMode;
using libs::paint::PaintToolType;

TEST(BrushSetter, applies_the_brush_rule_by_pattern_bucket_flag_and_tool) {
    struct Case {
        const char* name;
        bool pattern, bucket;
        PaintToolType tool;
        bool shared;
        PaintMode mode;
        // Both brushes start at 0.1 and the setter carries 0.7, so 0.1 in a row means that size
        // was not written. Bucket mode is the odd case: the surface turns red but keeps its size
        // of 0.1.
        float surfaceSize, sharedSize;
        engine::Color surfaceColor, sharedColor;
    };
    const engine::Color red{1, 0, 0, 1}, black{0, 0, 0, 1};
    const Case cases[] = {
        {"pattern", true, false, PaintToolType::Brush, false, PaintMode::Additive, 0.7f, 0.1f, red, black},
        {"brush mode", false, false, PaintToolType::Brush, true, PaintMode::Default, 0.1f, 0.7f, black, red},
        {"bucket mode", false, true, PaintToolType::Brush, false, PaintMode::Default, 0.1f, 0.1f, red, black},
        {"eraser current", true, false, PaintToolType::Eraser, false, PaintMode::Erase, 0.1f, 0.1f, black,
         black},
    };
    for (const Case& c : cases) {
        engine::testing::World world;
        auto texture = std::make_shared<engine::Texture2D>(8, 8);
        auto sprite = engine::Sprite::Make(*texture, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f});
        auto& object = world.Create("Board");
        object.AddComponent<engine::SpriteRenderer>().SetSprite(sprite.get());
        auto& setter = object.AddComponent<BrushSetter>();
        setter.IsBucketColoring = c.bucket;
        setter.BrushData.BrushColor = red;
        setter.BrushData.BrushSize = 0.7f;
        setter.BrushData.UsePattern = c.pattern;
        setter.BrushData.PatternTexture = texture.get();
        world.Frame(2);  // no surface yet: the setter keeps waiting
        auto& surface = object.AddComponent<PaintManager>();
        surface.brush().size = 0.1f;
        surface.SetTool(c.tool);
        // Erase is neither Additive nor Default, so those modes can only come from the setter;
        // with the eraser as the current tool it has to stay.
        surface.paintMode = PaintMode::Erase;
        PaintController::Instance().brush().size = 0.1f;
        world.Frame(2);  // found on its first frame: the brush is applied once
        EXPECT_EQ(setter.paintManager(), &surface) << c.name;
        EXPECT_EQ(PaintController::Instance().useSharedSettings, c.shared) << c.name;
        EXPECT_EQ(surface.paintMode, c.tool == PaintToolType::Eraser ? PaintMode::Erase : c.mode) << c.name;
        EXPECT_FLOAT_EQ(surface.brush().size, c.surfaceSize) << c.name;
        EXPECT_FLOAT_EQ(PaintController::Instance().brush().size, c.sharedSize) << c.name;
        EXPECT_EQ(surface.brush().color(), c.surfaceColor) << c.name;
        EXPECT_EQ(PaintController::Instance().brush().color(), c.sharedColor) << c.name;
        // The eraser row asks for a pattern too, yet the Brush tool must not take the flag while
        // another tool is current.
        EXPECT_EQ(surface.GetTool(PaintToolType::Brush).usePattern,
                  c.pattern && c.tool == PaintToolType::Brush)
            << c.name;
    }
}

}  // namespace
