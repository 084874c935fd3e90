/*
 * Checks text layout and drawing: rich text tags, alignment, wrapping, overflow, direction, best
 * fit and colour. Most tests set properties on a text component, call its layout directly and
 * inspect the placed glyphs, so they need no frame. Two of them also render and compare a screen
 * pixel. Placed rectangles are relative to the centre of the text's rectangle, which here is also
 * the centre of the screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/widgets/UITestUtil.h"

namespace engine::ui_test {
namespace {

class TextTest : public UITest {
protected:
    // The default 180 x 80 rectangle spans -90..90 by -40..40 around the screen centre, which the
    // alignment limits depend on. Tests may change any property afterwards, since layout is
    // computed on request.
    Text& MakeText(const std::string& content, Vector2 size = {180, 80}) {
        Text& text = Child("Text", size).AddComponent<Text>();
        text.text = content;
        text.fontSize = 20;
        return text;
    }
};

TEST_F(TextTest, RichTextShowsAnInlineSpriteInItsColours) {
    Text& text = MakeText("ab<sprite=1>cd");
    text.SetColor(Color(WHITE));
    Sprite& unused = SolidSprite(4, 4, RED);
    Sprite& icon = SolidSprite(4, 4, GREEN);
    // The tag's number is a zero-based index into this list, so 1 selects the green sprite.
    // Picking the red one by mistake would fail the pixel check.
    text.sprites = {Ref<Sprite>(&unused), Ref<Sprite>(&icon)};
    const std::vector<Text::Placed> placed = text.Layout();
    // The tag itself places no letters: a, b, the sprite, c and d make five.
    ASSERT_EQ(placed.size(), 5u);
    const Text::Placed& sprite = placed[2];
    EXPECT_EQ(sprite.spriteIndex, 1);
    // The sprite sits between the letters, a line tall and square like the sprite.
    EXPECT_GT(sprite.rect.xMin(), placed[1].rect.xMin());
    EXPECT_LT(sprite.rect.xMax(), placed[3].rect.xMax());
    EXPECT_NEAR(sprite.rect.width, sprite.rect.height, 0.01f);
    Render();
    // Adding (100, 50) turns layout coordinates into screen pixels.
    const Vector2 centre = sprite.rect.center();
    EXPECT_TRUE(Near(Pixel(100 + int(centre.x), 50 + int(centre.y)), GREEN));
}

TEST_F(TextTest, RichTextTagsStyleTheirSpanOnly) {
    // Tags take no slot, so a to e land at indices 0 to 4. Entry 3 follows the closed tags and
    // must be back to the component's own style.
    Text& text = MakeText("a<color=#FF0000>b</color><size=40>c</size>d<b>e</b>");
    text.SetColor(Color(WHITE));
    const std::vector<Text::Placed> placed = text.Layout();
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(Color32(placed[0].color), WHITE);
    EXPECT_EQ(Color32(placed[1].color), RED);
    EXPECT_EQ(Color32(placed[3].color), WHITE);
    // Size 40 against the default 20 should about double the height; 1.5 leaves room for rounding
    // and differing glyph shapes.
    EXPECT_GT(placed[2].rect.height, placed[3].rect.height * 1.5f);
    EXPECT_TRUE(placed[4].bold);
    EXPECT_FALSE(placed[3].bold);
}

TEST_F(TextTest, UnknownOrUnclosedTagsShowAsTyped) {
    Text& text = MakeText("<b>x <q>y");
    // The input has nine characters, but the space gets no placed entry.
    const std::vector<Text::Placed> placed = text.Layout();
    // "<b>x" and "<q>y" are all glyphs: 8 visible characters.
    EXPECT_EQ(placed.size(), 8u);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect) {
    struct Case {
        TextAnchor anchor;
        int column;  // -1 left, 0 centre, 1 right
        int row;     // 1 upper, 0 middle, -1 lower
    };
    const Case cases[] = {{TextAnchor::UpperLeft, -1, 1},  {TextAnchor::MiddleCenter, 0, 0},
                          {TextAnchor::LowerRight, 1, -1}, {TextAnchor::UpperRight, 1, 1},
                          {TextAnchor::LowerLeft, -1, -1}};
    Text& text = MakeText("Hi");
    for (const Case& c : cases) {
        text.alignment = c.anchor;
        const std::vector<Text::Placed> placed = text.Layout();
        ASSERT_EQ(placed.size(), 2u);
        // The two glyphs stand for the whole block: the first gives its left edge, the second its
        // right. Top and bottom take the extremes of both, as their heights may differ.
        const float left = placed[0].rect.xMin(), right = placed[1].rect.xMax();
        const float top = std::max(placed[0].rect.yMax(), placed[1].rect.yMax());
        const float bottom = std::min(placed[0].rect.yMin(), placed[1].rect.yMin());
        if (c.column < 0) {
            // The edge is at -90, so the block has to start within 5 units of it.
            EXPECT_LT(left, -85.0f);
        }
        if (c.column == 0) {
            EXPECT_NEAR((left + right) / 2, 0.0f, 3.0f);
        }
        if (c.column > 0) {
            EXPECT_GT(right, 85.0f);
        }
        if (c.row > 0) {
            // The rectangle's top is at 40, so 10 units are allowed above the tallest glyph.
            EXPECT_GT(top, 30.0f);
        }
        if (c.row == 0) {
            EXPECT_NEAR((top + bottom) / 2, 0.0f, 6.0f);
        }
        if (c.row < 0) {
            EXPECT_LT(bottom, -30.0f);
        }
    }
}

TEST_F(TextTest, WrapsAtSpacesAndTruncatesLinesBelowTheRect) {
    Text& text = MakeText("one two three four five six seven eight nine ten", {80, 50});
    std::vector<Text::Placed> placed = text.Layout();
    int lines = 0;
    for (const auto& p : placed) {
        lines = std::max(lines, p.line + 1);
        // The right edge is at 40, with one unit of slack.
        EXPECT_LE(p.rect.xMax(), 41.0f);
    }
    // A third line would need 72 units, so it is dropped.
    EXPECT_EQ(lines, 2);  // two 24-unit lines fit in 50
    text.verticalOverflow = VerticalWrapMode::Overflow;
    placed = text.Layout();
    // The line index counts from 0, so above 2 means at least four lines once truncation is off.
    EXPECT_GT(placed.back().line, 2);
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    placed = text.Layout();
    EXPECT_EQ(placed.back().line, 0);
}

TEST_F(TextTest, RightToLeftLaysTheFirstCharacterRightmost) {
    Text& text = MakeText("ab");
    text.rightToLeft = true;
    const std::vector<Text::Placed> placed = text.Layout();
    ASSERT_EQ(placed.size(), 2u);
    // The result keeps the order of the string; just the positions run from right to left.
    EXPECT_EQ(placed[0].codepoint, uint32_t('a'));
    EXPECT_GT(placed[0].rect.xMin(), placed[1].rect.xMin());
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text& text = MakeText("Hello", {200, 30});
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 5;
    text.resizeTextMaxSize = 60;
    int used = 0;
    // Layout reports the size it settled on through the pointer. A height of 30 keeps it below 30
    // even though the maximum allows 60.
    text.Layout(&used);
    EXPECT_GT(used, 15);
    EXPECT_LT(used, 30);
}

TEST_F(TextTest, DrawsGlyphsInItsColour) {
    Text& text = MakeText("\xE2\x96\x88\xE2\x96\x88");  // two full blocks
    text.fontSize = 40;
    text.alignment = TextAnchor::MiddleCenter;
    text.SetColor(Color(RED));
    Render();
    // The screen centre falls where the two centred blocks meet.
    EXPECT_TRUE(Near(Pixel(100, 50), RED, 30));
}

}  // namespace
}  // namespace engine::ui_test
