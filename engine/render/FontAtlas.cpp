/*
 * Rasterises font glyphs with FreeType on demand and packs them into a single-channel atlas image.
 * GetGlyph looks in the cache first; on a miss it selects the size, renders, reserves a place on
 * the current shelf and copies the bitmap in. The FreeType face holds one active size, shared by
 * glyphs, metrics and kerning, so each of those calls SelectSize before reading anything that
 * depends on size.
 */
#include "engine/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The width stays fixed while the height grows, so with padding the widest glyph that fits is 511
// pixels.
constexpr int INITIAL_ATLAS_WIDTH = 512;
constexpr int INITIAL_ATLAS_HEIGHT = 256;
constexpr int PADDING = 1;  // keeps bilinear sampling of one glyph from bleeding into its neighbour

uint64_t GlyphKey(uint32_t codepoint, int pixelSize) {
    // Size goes in the high 32 bits and codepoint in the low 32, so two different pairs cannot
    // share a key.
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

struct FontAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        // The face belongs to the library, so it has to be released first. The null checks cover a
        // Load that failed halfway.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string* error) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        if (error) *error = "FreeType could not start";
        return nullptr;
    }
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
        if (error) *error = Format("cannot load font {0}", path);
        return nullptr;
    }
    // Glyphs are requested at arbitrary pixel sizes, which a font with only fixed bitmap sizes
    // cannot supply.
    if (!FT_IS_SCALABLE(face->face)) {
        if (error) *error = Format("font {0} is not scalable", path);
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(face), path));
}

FontAtlas::FontAtlas(std::unique_ptr<Face> loaded, std::string fontPath)
    : face(std::move(loaded)),
      path(std::move(fontPath)),
      atlas(INITIAL_ATLAS_WIDTH, INITIAL_ATLAS_HEIGHT, ImageFormat::R8) {
    // FreeType may leave family_name null, and a std::string must not be assigned from null.
    if (face->face->family_name) familyName = face->face->family_name;
}

// Defined here because destroying the unique_ptr needs the complete Face type.
FontAtlas::~FontAtlas() = default;

void FontAtlas::SelectSize(int pixelSize) {
    // currentSize starts at 0, below MIN_PIXEL_SIZE, so the first request always reaches FreeType.
    if (pixelSize == currentSize) return;
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize = pixelSize;
}

bool FontAtlas::HasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(face->face, codepoint) != 0;
}

FontMetrics FontAtlas::Metrics(int pixelSize) {
    SelectSize(std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
    const FT_Size_Metrics& m = face->face->size->metrics;
    // FreeType reports these in 1/64 pixel units: an ascender of 960 is 15 pixels.
    return {m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

float FontAtlas::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(face->face)) return 0.0f;
    SelectSize(std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
    FT_Vector delta{};
    if (FT_Get_Kerning(face->face, FT_Get_Char_Index(face->face, left), FT_Get_Char_Index(face->face, right),
                       FT_KERNING_DEFAULT, &delta) != 0) {
        return 0.0f;
    }
    return delta.x / 64.0f;
}

// Finds room for a bitmap plus padding on its right and top. In an empty atlas a 10 by 12 glyph
// gets (0, 0), leaving shelfX at 11 and shelfHeight at 13. When a row is full, the next shelf
// starts above the tallest glyph of the last one.
bool FontAtlas::Reserve(int width, int height, int& x, int& y) {
    const int w = width + PADDING;
    const int h = height + PADDING;
    if (w > atlas.Width()) return false;
    if (shelfX + w > atlas.Width()) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    // A tall glyph may need more than one doubling. Copying the old image to (0, 0) keeps the
    // positions already handed out correct.
    while (shelfY + h > atlas.Height()) {
        if (atlas.Height() >= Image::MAX_SIDE) return false;
        Image grown(atlas.Width(), std::min(atlas.Height() * 2, Image::MAX_SIDE), ImageFormat::R8);
        grown.CopyRegion(atlas, 0, 0, atlas.Width(), atlas.Height(), 0, 0);
        atlas = std::move(grown);
    }
    x = shelfX;
    y = shelfY;
    shelfX += w;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

const GlyphInfo& FontAtlas::GetGlyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    const uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;

    GlyphInfo info;
    info.codepoint = codepoint;
    SelectSize(pixelSize);
    const FT_UInt index = FT_Get_Char_Index(face->face, codepoint);
    info.found = index != 0;
    // Index 0 is the font's missing-glyph shape, so an unknown codepoint still gets a bitmap and
    // an advance.
    if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER) != 0) {
        Log::Warning(Format("Font {0}: cannot render glyph U+{1}", path, codepoint));
        // Failures are cached too, so the warning appears once per codepoint and size rather than
        // on every request.
        return glyphs.emplace(key, info).first->second;
    }
    const FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    info.advance = slot->advance.x / 64.0f;
    info.bearingX = slot->bitmap_left;
    info.bearingY = slot->bitmap_top;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // Blanks such as space skip the atlas but keep their advance.
    if (width > 0 && height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int x = 0, y = 0;
        if (!Reserve(width, height, x, y)) {
            Log::Error(Format("Font {0}: glyph atlas is full; U+{1} at {2} px is not drawn", path, codepoint,
                              pixelSize));
        } else {
            info.atlasX = x;
            info.atlasY = y;
            info.width = width;
            info.height = height;
            // FreeType rows run top-down; atlas rows bottom-up.
            uint8_t* dst = atlas.Pixels8().data();
            for (int row = 0; row < height; ++row) {
                const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                // For a glyph 3 rows high at y 10, source row 0 goes to atlas row 12 and row 2 to
                // row 10.
                std::copy(src, src + width,
                          dst + static_cast<size_t>(y + height - 1 - row) * atlas.Width() + x);
            }
            ++version;
        }
    }
    // References to unordered_map elements survive rehashing, which keeps earlier returned glyphs
    // valid as the cache grows.
    return glyphs.emplace(key, info).first->second;
}

}  // namespace engine
