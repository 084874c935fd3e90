#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FontAtlas, RendersGlyphCoverageIntoTheAtlasWithMetrics) {
    std::string error;
    auto font = FontAtlas::Load(FontAtlas::DEFAULT_FONT_PATH, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");

    const GlyphInfo& a = font->GetGlyph('A', 32);
    EXPECT_TRUE(a.found);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_GT(a.advance, 15.0f);
    EXPECT_NEAR(a.bearingY, a.height, 1);  // capitals sit on the baseline

    // The bitmap is in the atlas, the right way up: the apex of the A is in its top rows, and the
    // gap between its legs leaves the bottom-centre empty.
    const Image& atlas = font->AtlasImage();
    EXPECT_EQ(atlas.Format(), ImageFormat::R8);
    int topRow = 0, bottomCentre = 0;
    for (int x = 0; x < a.width; ++x) topRow += atlas.GetPixel(a.atlasX + x, a.atlasY + a.height - 1).r;
    bottomCentre = atlas.GetPixel(a.atlasX + a.width / 2, a.atlasY).r;
    EXPECT_GT(topRow, 200);
    EXPECT_LT(bottomCentre, 50);

    const GlyphInfo& again = font->GetGlyph('A', 32);
    EXPECT_EQ(&again, &a);
    const uint64_t version = font->Version();
    const GlyphInfo& space = font->GetGlyph(' ', 32);
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.advance, 5.0f);
    EXPECT_EQ(font->Version(), version) << "a blank glyph adds no pixels";

    const FontMetrics metrics = font->Metrics(32);
    EXPECT_GT(metrics.ascender, 20.0f);
    EXPECT_LT(metrics.descender, 0.0f);
    EXPECT_GE(metrics.lineHeight, metrics.ascender - metrics.descender - 1.0f);
    EXPECT_LE(font->Kerning('A', 'V', 32), 0.0f);
}

TEST(FontAtlas, MissingGlyphsAndManySizesStayUsable) {
    auto font = FontAtlas::Load(FontAtlas::DEFAULT_BOLD_FONT_PATH);
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->HasGlyph(0x10FFFD));
    EXPECT_FALSE(font->GetGlyph(0x10FFFD, 20).found);
    // Enough glyphs to outgrow the first atlas page; earlier positions must stay valid.
    const GlyphInfo first = font->GetGlyph('W', 120);
    const int firstTop =
        font->AtlasImage().GetPixel(first.atlasX + first.width / 2, first.atlasY + first.height / 2).r;
    for (int size = 60; size <= 140; size += 10) {
        for (uint32_t c = 'a'; c <= 'z'; ++c) font->GetGlyph(c, size);
    }
    EXPECT_GT(font->AtlasImage().Height(), 256);
    EXPECT_EQ(font->AtlasImage().GetPixel(first.atlasX + first.width / 2, first.atlasY + first.height / 2).r,
              firstTop);
}

TEST(FontAtlas, UnreadableFontFilesReportAnError) {
    std::string error;
    EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace engine
