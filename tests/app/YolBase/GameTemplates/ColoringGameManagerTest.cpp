/*
 * Drives the colouring screen through its buttons and the picture's pointer events and checks what
 * reaches the picture's brush data, the undo and redo stacks and the side panel. The fixture wires
 * a ColoringGameManager on an inactive object to a three-part picture, three snapping palettes and
 * seven tool buttons; StartScreen activates it and waits until the parts are loaded. Palette and
 * tool clicks change the brush data, while a pointer-down pushes the touched surface on the undo
 * stack and, with the brush, slides the panel out. A last test checks the small ColoringTest
 * panel, which writes to a ColoringManager directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringGameManager.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringManager.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringTest.h"
#include "engine/base/Error.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Sprite.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace YolBase::Core::GameTemplates::Coloring;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;

const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1};

// Creates the object with a RectTransform from the start, which is what makes the static_cast
// below valid. The parent is set without keeping the world position, so the child's layout values
// count from its parent.
RectTransform& RectChild(const std::string& name, engine::Transform& parent, engine::Vector2 size) {
    GameObject& object = GameObject::CreateWith<RectTransform>(name);
    object.transform().SetParent(&parent, false);
    auto& rect = static_cast<RectTransform&>(object.transform());
    rect.SetSizeDelta(size);
    return rect;
}

// A picture of three parts beside the screen: a 300-wide side panel holding the three palettes
// (three 100-wide panels each on a snapping scroll view), and tool buttons whose target graphic
// is a child image.
struct ColoringScreenFixture : ::testing::Test {
    engine::testing::World world;
    // Keeps the picture's sprite and the swatch sprites alive, as renderers and images are handed
    // raw pointers to them.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    ColoringMultipleSprites* picture = nullptr;
    ColoringGameManager* screen = nullptr;
    RectTransform* side = nullptr;
    // Filled by Palette in call order: 0 to 2 are the glitter swatches and 3 to 5 the patterns.
    // The colour palette adds none.
    std::vector<engine::Texture2D*> glitters;

    ColoringScreenFixture() {
        engine::RenderPass::drawScreen = false;  // nothing here reads pixels
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        auto& eye = world.Create("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -10});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // 7.2 world units over 720 pixels, so one picture pixel covers one screen pixel.
        camera.orthographicSize = 3.6f;

        const std::string row =
            std::string(10, '.') + "#" + std::string(10, '.') + "#" + std::string(10, '.');
        auto& texture = engine::NewObject<engine::Texture2D>(static_cast<int>(row.size()), 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < static_cast<int>(row.size()); ++x)
                texture.pixels().SetPixel(x, y,
                                          row[static_cast<size_t>(x)] == '#'
                                              ? engine::Color32{0, 0, 0, 255}
                                              : engine::Color32{255, 255, 255, 255});
        texture.name = "screen";
        // The rectangle spells out the size of the texture made above: 32 columns by 8 rows. The
        // two line columns split it into three parts.
        sprites.push_back(engine::Sprite::Make(texture, engine::Rect(0, 0, 32, 8), {0.5f, 0.5f}, 100.0f));
        GameObject& art = world.Create("Picture");
        art.AddComponent<engine::SpriteRenderer>().SetSprite(sprites.back().get());
        picture = &art.AddComponent<ColoringMultipleSprites>();

        GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        side = &RectChild("Side Panel", canvas.transform(), {300, 600});
        GameObject& holder = world.Create("Screen");
        // Inactive until StartScreen, so the manager starts only after all the references below
        // are set and a test has had its chance to alter them.
        holder.SetActive(false);
        screen = &holder.AddComponent<ColoringGameManager>();
        screen->_coloringManger = picture;
        screen->_colorPalette = &Palette("Colours", {RED, GREEN, BLUE}, false);
        // Has to be built before the patterns: the tests expect glitters[0] to be the first
        // glitter and glitters[3] the first pattern.
        screen->_glitterPalette = &Palette("Glitter", {WHITE, WHITE, WHITE}, true);
        screen->_patternPalette = &Palette("Patterns", {WHITE, WHITE, WHITE}, true);
        screen->_brushTool = &Tool("Brush", canvas, true);
        screen->_bucketTool = &Tool("Bucket", canvas, false);
        screen->_colorButton = &Tool("Colour Tab", canvas, false);
        screen->_glitterButton = &Tool("Glitter Tab", canvas, false);
        screen->_patterButton = &Tool("Pattern Tab", canvas, false);
        screen->_undoButton = &Tool("Undo", canvas, true);
        screen->_redoButton = &Tool("Redo", canvas, true);
    }
    ~ColoringScreenFixture() override { engine::RenderPass::drawScreen = true; }

    // Builds one palette: a 100-wide viewport onto a content strip of 300, so exactly one panel is
    // in view at a time and the centred one is the choice. With textured set, each panel also gets
    // a texture of its own, which lets a test tell by pointer which one was picked.
    GameObject& Palette(const std::string& name, std::vector<Color> colours, bool textured) {
        RectTransform& palette = RectChild(name, *side, {300, 100});
        RectTransform& scrollRect = RectChild("Scroll", palette, {100, 100});
        auto& scroll = scrollRect.gameObject().AddComponent<engine::ScrollRect>();
        scroll.vertical = false;
        RectTransform& view = RectChild("Viewport", scrollRect, {100, 100});
        RectTransform& content = RectChild("Content", view, {300, 100});
        // Pivot and anchors sit on the left edge, so the strip's position is measured from there
        // and panel 0 is in view at the start.
        content.SetPivot({0, 0.5f});
        content.SetAnchorMin({0, 0.5f});
        content.SetAnchorMax({0, 0.5f});
        for (size_t i = 0; i < colours.size(); ++i) {
            RectTransform& panel = RectChild("Panel", content, {100, 100});
            panel.SetAnchorMin({0, 0.5f});
            panel.SetAnchorMax({0, 0.5f});
            // Panel centres fall at 50, 150 and 250, one viewport width apart.
            panel.SetAnchoredPosition({50.0f + 100.0f * float(i), 0});
            auto& image = panel.gameObject().AddComponent<engine::ui::Image>();
            if (textured) {
                // A new texture for each panel; sharing one would make the pointer comparisons in
                // the tests meaningless.
                auto& swatch = engine::NewObject<engine::Texture2D>(4, 4);
                glitters.push_back(&swatch);
                sprites.push_back(
                    engine::Sprite::Make(swatch, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 100.0f));
                image.sprite = sprites.back().get();
            }
            // No tint: it would paint over the offered colour.
            panel.gameObject().AddComponent<engine::Button>().transition = engine::Button::Transition::None;
            image.SetColor(colours[i]);
        }
        scroll.viewport = &view;
        scroll.content = &content;
        // Added once the scroll view knows its viewport and content and the panels exist. The
        // short snap of 0.1 seconds lets a test wait half a second and be sure it is over.
        scrollRect.gameObject().AddComponent<libs::snapscroll::SnapScrollView>().snapDuration = 0.1f;
        return palette.gameObject();
    }
    // Makes a tool button whose selection mark is a child image rather than its own. shown sets
    // whether the mark is lit before the screen starts.
    engine::Button& Tool(const std::string& name, GameObject& canvas, bool shown) {
        RectTransform& rect = RectChild(name, canvas.transform(), {80, 80});
        rect.gameObject().AddComponent<engine::ui::Image>();
        auto& button = rect.gameObject().AddComponent<engine::Button>();
        RectTransform& mark = RectChild("Selected", rect, {90, 90});
        auto& image = mark.gameObject().AddComponent<engine::ui::Image>();
        image.SetEnabled(shown);
        // Points the button at the mark, because Shown reads the lit state through targetGraphic.
        button.targetGraphic = &image;
        return button;
    }
    // Must be called first in a test: before it there are no parts for Part to return. An ASSERT
    // that fails here leaves only this helper, not the test that called it.
    void StartScreen() {
        screen->gameObject().SetActive(true);
        world.Frame(8);
        ASSERT_TRUE(picture->Loaded());
        ASSERT_EQ(picture->paintManagerReferences().size(), 3u);
    }
    libs::paint::PaintManager* Part(int i) const {
        return picture->paintManagerReferences()[static_cast<size_t>(i)].get();
    }
    // Selection is told by whether the mark is enabled, not by its colour or by the button's own
    // image.
    static bool Shown(engine::Button* button) { return button->targetGraphic->enabled(); }
};

TEST_F(ColoringScreenFixture, tools_and_palettes_choose_what_the_next_touch_paints) {
    StartScreen();
    // The screen opens on the colour palette with its first panel chosen, so the brush is red
    // before anything is clicked.
    EXPECT_TRUE(screen->_colorPalette->activeSelf());
    EXPECT_FALSE(screen->_glitterPalette->activeSelf());
    EXPECT_TRUE(Shown(screen->_colorButton.get()));
    EXPECT_FALSE(picture->CurrentBrushData.UsePattern);
    EXPECT_EQ(picture->CurrentBrushData.BrushColor, RED);

    screen->_bucketTool->onClick.Invoke();
    EXPECT_TRUE(picture->IsBucketColoring());
    // Brush and bucket exclude each other: choosing one has to put out the other's mark as well as
    // switch the picture's mode.
    EXPECT_FALSE(Shown(screen->_brushTool.get()));
    EXPECT_TRUE(Shown(screen->_bucketTool.get()));
    screen->_brushTool->onClick.Invoke();
    EXPECT_FALSE(picture->IsBucketColoring());
    EXPECT_TRUE(Shown(screen->_brushTool.get()));

    // A tapped panel scrolls to the centre; the colour changes only once it is centred.
    screen->_colorScrollSnap->content()
        ->GetChild(2)
        .gameObject()
        .GetComponent<engine::Button>()
        ->onClick.Invoke();
    EXPECT_EQ(picture->CurrentBrushData.BrushColor, RED);
    // Five times the snap duration, so the third panel is centred by now.
    world.Seconds(0.5f);
    EXPECT_EQ(picture->CurrentBrushData.BrushColor, BLUE);

    screen->_glitterButton->onClick.Invoke();
    EXPECT_TRUE(screen->_glitterPalette->activeSelf());
    EXPECT_FALSE(screen->_colorPalette->activeSelf());
    EXPECT_TRUE(Shown(screen->_glitterButton.get()));
    EXPECT_FALSE(Shown(screen->_colorButton.get()));
    EXPECT_TRUE(picture->CurrentBrushData.UsePattern);
    // Glitter paints with its texture over white; the red or blue chosen before must not tint it.
    EXPECT_EQ(picture->CurrentBrushData.BrushColor, WHITE);
    EXPECT_EQ(picture->CurrentBrushData.PatternTexture.get(), glitters[0]);
    screen->_patterButton->onClick.Invoke();
    // The first pattern swatch, which follows the three glitter ones in the list.
    EXPECT_EQ(picture->CurrentBrushData.PatternTexture.get(), glitters[3]);
    EXPECT_TRUE(screen->_patternPalette->activeSelf());

    screen->_colorButton->onClick.Invoke();
    EXPECT_FALSE(picture->CurrentBrushData.UsePattern);
    // Coming back to the colours restores the panel that was centred there, blue, and not the
    // first one.
    EXPECT_EQ(picture->CurrentBrushData.BrushColor, BLUE);
}

TEST_F(ColoringScreenFixture, undo_and_redo_walk_the_touched_surfaces_in_order) {
    StartScreen();
    // Each part gets two recorded states beyond its start: its layer's pixel (0, 0) reads 1, 2.
    auto record = [&](int part, uint8_t value) {
        // A copy of the layer, so the edit does not touch the live texture until RestoreLayer puts
        // it there. Recording and restoring the same image keeps the history and the visible layer
        // in step, as a real stroke would.
        engine::Image state = Part(part)->layerTexture()->image();
        state.SetPixel(0, 0, {value, 0, 0, 255});
        Part(part)->undo().Record(state);
        Part(part)->RestoreLayer(state);
    };
    auto pixel = [&](int part) { return Part(part)->layerTexture()->image().GetPixel(0, 0).r; };
    // The starting values are read, not assumed, because pixel (0, 0) of a layer may lie in the
    // margin around its area.
    const uint8_t start0 = pixel(0), start1 = pixel(1);
    // Both calls must cope with empty stacks and leave them empty.
    screen->OnUndoButtonClick();  // nothing touched yet
    screen->OnRedoButtonClick();
    EXPECT_TRUE(screen->_undoStack.empty());
    EXPECT_TRUE(screen->_redoStack.empty());

    // Part 0 is touched twice: its first record is 1 and, since its pixel then reads 1, its second
    // is 2. Part 1 records 1 in between, so the undo stack holds the surfaces 0, 1, 0.
    for (int part : {0, 1, 0}) {
        picture->OnPointerDown.Invoke(Part(part));
        record(part, part == 0 && pixel(0) == 1 ? 2 : 1);
    }
    ASSERT_EQ(screen->_undoStack.size(), 3u);
    // The stack remembers surfaces and each surface its own states. This undo pops part 0 and
    // takes it from 2 to 1; the next one pops part 1 and takes it back to its start.
    screen->_undoButton->onClick.Invoke();
    EXPECT_EQ(pixel(0), 1);
    screen->OnUndoButtonClick();
    EXPECT_EQ(pixel(1), start1);
    ASSERT_EQ(screen->_redoStack.size(), 2u);
    // Redo takes the surface undone last, part 1, and moves it back to the undo stack, which then
    // reads 0, 1 with part 0 still waiting for redo.
    screen->_redoButton->onClick.Invoke();
    EXPECT_EQ(pixel(1), 1);
    EXPECT_EQ(screen->_undoStack.size(), 2u);
    EXPECT_EQ(screen->_undoStack.back().get(), Part(1));

    // A touch that paints nothing still adds its surface; undoing it steps that surface back.
    picture->OnPointerDown.Invoke(Part(2));
    screen->OnUndoButtonClick();  // part 2 has no earlier state: nothing changes, nothing to redo
    EXPECT_EQ(screen->_redoStack.size(), 1u);
    // Part 0 stands at 1 because its second state was undone, so one more step back lands on its
    // start value.
    picture->OnPointerDown.Invoke(Part(0));
    screen->OnUndoButtonClick();
    EXPECT_EQ(pixel(0), start0);

    // Ten touches keep the nine latest.
    screen->_undoStack.clear();
    // The touches run 0, 1, 2, 0, 1, 2, 0, 1, 2, 0. Dropping the oldest leaves part 1 in front and
    // part 0 at the back.
    for (int i = 0; i < 10; ++i) picture->OnPointerDown.Invoke(Part(i % 3));
    ASSERT_EQ(screen->_undoStack.size(), 9u);
    EXPECT_EQ(screen->_undoStack.front().get(), Part(1));
    EXPECT_EQ(screen->_undoStack.back().get(), Part(0));
}

TEST_F(ColoringScreenFixture, the_side_panel_slides_away_while_the_brush_paints) {
    StartScreen();
    picture->OnPointerDown.Invoke(Part(0));
    world.Seconds(0.6f);
    // The panel moves right by its own width of 300, which takes it out of the way of the brush.
    EXPECT_NEAR(side->anchoredPosition().x, 300.0f, 0.5f);
    picture->OnPointerUp.Invoke(Part(0));
    world.Seconds(0.4f);
    EXPECT_NEAR(side->anchoredPosition().x, 300.0f, 0.5f);  // still waiting out the delay
    // 1.1 seconds after the release, the delay and the slide back must both be over.
    world.Seconds(0.7f);
    EXPECT_NEAR(side->anchoredPosition().x, 0.0f, 0.5f);

    // A bucket fill is a single tap, so the panel has no reason to move and stays at 0.
    screen->_bucketTool->onClick.Invoke();
    picture->OnPointerDown.Invoke(Part(1));
    world.Seconds(0.6f);
    EXPECT_NEAR(side->anchoredPosition().x, 0.0f, 0.5f);
}

TEST_F(ColoringScreenFixture, a_palette_without_panels_disables_the_screen) {
    // DestroyImmediate is needed for the loop that follows: it ends when childCount reaches 0, and
    // a destruction put off to the end of the frame would never lower it.
    auto* content =
        screen->_glitterPalette->GetComponentInChildren<libs::snapscroll::SnapScrollView>()->content();
    while (content->childCount() > 0) engine::Object::DestroyImmediate(&content->GetChild(0).gameObject());
    // The picture loads on its own, so the asserts inside StartScreen hold even though the screen
    // refuses to run.
    StartScreen();
    EXPECT_FALSE(screen->enabled());
    EXPECT_TRUE(
        world.LogContains("ColoringGameManager on Screen: the glitter palette has no panels; disabled"));
    // A disabled screen must not react to the picture: the touch leaves no surface on the undo
    // stack.
    picture->OnPointerDown.Invoke(Part(0));
    EXPECT_TRUE(screen->_undoStack.empty());
}

// The test panel on a single picture.
TEST(ColoringTestPanel, sets_colours_tools_and_pattern_and_refuses_unknown_colours) {
    engine::testing::World world;
    engine::RenderPass::drawScreen = false;
    GameObject& art = world.Create("Art");
    // The manager serves only as a holder of brush data here; inactive, it never looks for a
    // sprite or a surface.
    art.SetActive(false);
    auto& manager = art.AddComponent<ColoringManager>();
    auto& panel = world.Create("Panel").AddComponent<ColoringTest>();
    panel.ColoringManager = &manager;
    struct Case {
        int color;
        Color expected;
    } cases[] = {{0, RED}, {1, GREEN}, {2, BLUE}};
    for (const Case& c : cases) {
        // Pattern and size are set to the opposite of what is expected, so each pass proves that
        // the panel wrote them again.
        manager.CurrentBrushData.UsePattern = true;
        manager.CurrentBrushData.BrushSize = 0.1f;
        panel.ChangeColor(c.color);
        EXPECT_EQ(manager.CurrentBrushData.BrushColor, c.expected) << c.color;
        EXPECT_EQ(manager.CurrentBrushData.BrushSize, 0.5f);
        EXPECT_FALSE(manager.CurrentBrushData.UsePattern);
    }
    manager.CurrentBrushData.BrushSize = 0.1f;
    // 3 is the first number without a colour. The size is written before the number is checked, so
    // it changes to 0.5 although the call throws; the colour stays blue from the last pass.
    EXPECT_THROW(panel.ChangeColor(3), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(manager.CurrentBrushData.BrushSize, 0.5f);
    EXPECT_EQ(manager.CurrentBrushData.BrushColor, BLUE);

    // 1 chooses the bucket and 2 the brush.
    panel.ChangeBrush(1);
    EXPECT_TRUE(manager.IsBucketColoring());
    panel.ChangeBrush(2);
    EXPECT_FALSE(manager.IsBucketColoring());

    auto& pattern = engine::NewObject<engine::Texture2D>(2, 2);
    manager.CurrentBrushData.PatternTexture = &pattern;
    panel.UseTexture();
    // White leaves the texture's own colours unchanged. The panel only switches the pattern on;
    // the texture itself must have been set beforehand.
    EXPECT_EQ(manager.CurrentBrushData.BrushColor, WHITE);
    EXPECT_TRUE(manager.CurrentBrushData.UsePattern);
    EXPECT_EQ(manager.CurrentBrushData.PatternTexture.get(), &pattern);
    // There is no fixture here to restore the static flag, so the test does it as its last step.
    engine::RenderPass::drawScreen = true;
}

}  // namespace
