/*
 * Renders small canvases and checks single pixels to show which parts of an image are drawn, with
 * what colour and in which order. Tests add graphics through the fixture's Child helper, call
 * Render and then compare Pixel results with a colour using Near. Sample points lie on either side
 * of an expected edge, so a shape of the wrong size or direction fails. Tests that loop over cases
 * either change one image in place or destroy their objects before the next round.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/widgets/UITestUtil.h"

namespace engine::ui_test {
namespace {

using FillMethod = ui::Image::FillMethod;

// One fill setting with a pixel inside the drawn part and one outside it. The pair fixes the
// direction of the sweep as well as its presence.
struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is the bottom for Radial360 and Vertical but the
    // bottom-left corner for Radial90, and 1 is the right side for Horizontal.
    int origin;
    bool clockwise;
    float amount;
    Vector2Int filled;  // a pixel that must be red (x < 0: none)
    Vector2Int empty;   // a pixel that must stay black
};

class CanvasDrawingTest : public UITest {};

// An 80 x 80 red image in the centre covers pixels 60..139 x 10..89, centre (100, 50).
TEST_F(CanvasDrawingTest, FilledImagesCoverTheirSweep) {
    // Pixel y grows upwards. A clockwise quarter from the bottom sweeps towards the left and so
    // covers the lower left: (80, 30) is red, while (120, 30) and (80, 70) stay black.
    // Counter-clockwise mirrors this to the lower right.
    const FillCase cases[] = {
        {"radial360 bottom clockwise quarter", FillMethod::Radial360, 0, true, 0.25f, {80, 30}, {120, 30}},
        {"radial360 bottom clockwise quarter, upper left", FillMethod::Radial360, 0, true, 0.25f, {80, 30}, {80, 70}},
        {"radial360 bottom counter-clockwise quarter", FillMethod::Radial360, 0, false, 0.25f, {120, 30}, {80, 30}},
        {"radial360 top clockwise half", FillMethod::Radial360, 2, true, 0.5f, {130, 50}, {70, 50}},
        {"radial360 left clockwise three quarters", FillMethod::Radial360, 3, true, 0.75f, {120, 30}, {80, 30}},
        {"radial360 empty", FillMethod::Radial360, 0, true, 0.0f, {-1, -1}, {80, 30}},
        {"radial90 bottom-left clockwise half", FillMethod::Radial90, 0, true, 0.5f, {70, 80}, {130, 20}},
        {"radial90 bottom-left counter-clockwise half", FillMethod::Radial90, 0, false, 0.5f, {130, 20}, {70, 80}},
        {"radial90 top-right clockwise half", FillMethod::Radial90, 2, true, 0.5f, {130, 20}, {70, 80}},
        {"radial180 bottom clockwise half", FillMethod::Radial180, 0, true, 0.5f, {70, 50}, {130, 50}},
        {"radial180 bottom counter-clockwise half", FillMethod::Radial180, 0, false, 0.5f, {130, 50}, {70, 50}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {135, 50}, {110, 50}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {100, 20}, {100, 80}},
    };
    GameObject& object = Child("Fill", {80, 80});
    auto& image = object.AddComponent<ui::Image>();
    image.SetSprite(&SolidSprite(8, 8, RED));
    image.type = ui::Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One image serves all cases, so a setting left over from the previous case would show up
        // as a wrong pixel. The second and third cases differ in direction but share the amount
        // 0.25, so the plain field change must reach the drawing even when the amount stays the
        // same.
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        Render();
        // An amount of 0 draws nothing, so that case has no red pixel to look for and marks this
        // with -1.
        if (c.filled.x >= 0) {
            EXPECT_TRUE(Near(Pixel(c.filled.x, c.filled.y), RED));
        }
        EXPECT_TRUE(Near(Pixel(c.empty.x, c.empty.y), BLACK));
    }
}

TEST_F(CanvasDrawingTest, SlicedImageKeepsItsBordersUnstretched) {
    // A 9 x 9 texture: a 2-pixel blue frame round a red middle, drawn 60 x 40 at 1 px per unit.
    Texture2D& texture = SolidTexture(9, 9, BLUE);
    // Indices 2 to 6 cover the middle 5 x 5 pixels and leave a frame of 2 pixels on each side,
    // matching the border of 2 passed to the sprite below.
    for (int y = 2; y < 7; ++y)
        for (int x = 2; x < 7; ++x) texture.SetPixel(x, y, Color(RED));
    texture.Apply();
    Sprite& sprite = Sprite::Create(texture, {0, 0, 9, 9}, {0.5f, 0.5f}, 100.0f, {2, 2, 2, 2});
    auto& image = Child("Sliced", {60, 40}).AddComponent<ui::Image>();
    image.SetSprite(&sprite);
    image.type = ui::Image::Type::Sliced;
    Render();
    // The image spans 70..129 x 30..69; its frame is 2 units wide on every side.
    EXPECT_TRUE(Near(Pixel(70, 50), BLUE));
    // If the whole texture were stretched, the frame would be 2 * 60 / 9, about 13 pixels wide,
    // and x 73 would be blue. Red at 73 therefore shows that the border kept its size.
    EXPECT_TRUE(Near(Pixel(71, 50), BLUE));
    EXPECT_TRUE(Near(Pixel(73, 50), RED));
    EXPECT_TRUE(Near(Pixel(100, 68), BLUE));
    EXPECT_TRUE(Near(Pixel(100, 66), RED));
}

TEST_F(CanvasDrawingTest, PreserveAspectFitsTheSpriteInsideItsRect) {
    auto& image = Child("Wide", {80, 80}).AddComponent<ui::Image>();
    image.SetSprite(&SolidSprite(20, 10, RED));
    // A 20 x 10 sprite in an 80 x 80 rect is limited by its width and becomes 80 x 40, covering y
    // 30..69. Without this flag it would fill the square and y 85 would be red.
    image.preserveAspect = true;
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), RED));
    EXPECT_TRUE(Near(Pixel(100, 85), BLACK));  // an 80 x 40 band about the centre
    EXPECT_TRUE(Near(Pixel(100, 68), RED));
}

TEST_F(CanvasDrawingTest, CanvasGroupAlphaMultipliesTheGraphics) {
    GameObject& panel = Child("Panel", {80, 80});
    // Alpha values of nested groups multiply: 0.5 * 0.5 = 0.25, and a white image at 0.25 over
    // black gives 255 * 0.25, rounded to 64.
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Child("Inner", {40, 40}, {0, 0}, &panel);
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    inner.AddComponent<ui::Image>();
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), {64, 64, 64, 255}));
}

TEST_F(CanvasDrawingTest, MasksClipTheirChildren) {
    // A 40 x 40 red mask in the centre (80..119) with a 40 x 40 green child moved 20 right.
    struct Case {
        const char* name;
        bool rectMask;
        // Applies to the stencil mask alone; the branch that adds a RectMask2D never reads it.
        bool showMaskGraphic;
        Color32 maskOnly;  // where only the mask graphic is (x 90)
    };
    const Case cases[] = {
        {"stencil mask shown", false, true, RED},
        {"stencil mask hidden", false, false, BLACK},
        {"rect mask", true, true, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& mask = Child("Mask", {40, 40});
        auto& maskImage = mask.AddComponent<ui::Image>();
        maskImage.SetColor(Color(RED));
        if (c.rectMask) mask.AddComponent<RectMask2D>();
        else mask.AddComponent<Mask>().showMaskGraphic = c.showMaskGraphic;
        // The child covers x 100..139 and the mask 80..119. Thus 90 shows the mask alone, 110 the
        // overlap, and 130 a part of the child that has to be cut off.
        GameObject& child = Child("Child", {40, 40}, {20, 0}, &mask);
        child.AddComponent<ui::Image>().SetColor(Color(GREEN));
        // Added after the mask as its sibling and drawn at x 15..24, well outside it. It would
        // disappear if clipping stayed on after the mask's children were drawn.
        GameObject& outside = Child("After", {10, 10}, {-80, 0});
        outside.AddComponent<ui::Image>().SetColor(Color(BLUE));
        Render();
        EXPECT_TRUE(Near(Pixel(90, 50), c.maskOnly));
        EXPECT_TRUE(Near(Pixel(110, 50), GREEN));
        EXPECT_TRUE(Near(Pixel(130, 50), BLACK));  // the child outside the mask
        EXPECT_TRUE(Near(Pixel(20, 50), BLUE));     // a later sibling is not clipped
        // Destroyed at once so that the next case doesn't draw over these objects, for instance a
        // red mask graphic under the hidden one. Child has no call of its own because it hangs
        // under the mask.
        Object::DestroyImmediate(&mask);
        Object::DestroyImmediate(&outside);
    }
}

TEST_F(CanvasDrawingTest, OverlayCanvasesDrawBySortOrder) {
    GameObject& top = GameObject::CreateWith<RectTransform>("Top");
    // The order is raised on a second root canvas, apart from the one that holds Below.
    top.AddComponent<Canvas>().sortingOrder = 5;
    GameObject& topImage = GameObject::CreateWith<RectTransform>("TopImage");
    topImage.transform().SetParent(&top.transform(), false);
    Rect(topImage).SetSizeDelta({20, 20});
    topImage.AddComponent<ui::Image>().SetColor(Color(GREEN));
    // The red image is added after the green one, so drawing images simply in the order they were
    // added would put red on top. The green square covers 90..109 and the red one 80..119, so x 85
    // shows red alone.
    Child("Below", {40, 40}).AddComponent<ui::Image>().SetColor(Color(RED));
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), GREEN));
    EXPECT_TRUE(Near(Pixel(85, 50), RED));
}

}  // namespace
}  // namespace engine::ui_test
