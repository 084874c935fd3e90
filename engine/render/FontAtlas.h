#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Image.h"

namespace engine {

// One glyph of one font at one pixel size. All values are pixels with y up; the pen sits on the
// baseline at x = 0.
struct GlyphInfo {
    uint32_t codepoint = 0;
    bool found = false;  // false: the font lacks it, and this is its missing-glyph box
    int atlasX = 0;      // bitmap's lower-left corner in the atlas, pixels (row 0 at the bottom)
    int atlasY = 0;
    int width = 0;  // bitmap size; 0 for blanks such as space
    int height = 0;
    int bearingX = 0;      // pen to the bitmap's left edge
    int bearingY = 0;      // baseline to the bitmap's top edge
    float advance = 0.0f;  // pen movement to the next glyph, before kerning
};

// Line metrics of a font at a pixel size: pixels, y up from the baseline.
struct FontMetrics {
    float ascender = 0.0f;    // top of the tallest glyphs (positive)
    float descender = 0.0f;   // bottom of the lowest glyphs (negative)
    float lineHeight = 0.0f;  // baseline-to-baseline distance
};

// A TrueType face rasterised by FreeType into one growing R8 atlas, glyph coverage 0..255.
// Glyphs are rendered on first request and cached per (codepoint, pixel size). Not thread-safe:
// use one atlas from one thread (the main thread, for UI).
class FontAtlas {
public:
    static constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DEFAULT_BOLD_FONT_PATH =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;

    // Loads the face from a font file; on failure returns null and, when given, sets `error`.
    static std::unique_ptr<FontAtlas> Load(const std::string& path, std::string* error = nullptr);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The glyph at `pixelSize` (clamped to MIN..MAX_PIXEL_SIZE), rendered into the atlas if new.
    // The reference stays valid for the atlas's life.
    const GlyphInfo& GetGlyph(uint32_t codepoint, int pixelSize);
    bool HasGlyph(uint32_t codepoint) const;
    FontMetrics Metrics(int pixelSize);
    // Extra pen movement between two glyphs, pixels (usually negative); 0 when the font has no kerning.
    float Kerning(uint32_t left, uint32_t right, int pixelSize);

    // The atlas image; its size grows as glyphs are added (atlas positions of older glyphs stay).
    const Image& AtlasImage() const { return atlas; }
    // Changes whenever the atlas pixels or size change, so a texture made from it knows to refresh.
    uint64_t Version() const { return version; }
    const std::string& Path() const { return path; }
    const std::string& FamilyName() const { return familyName; }

private:
    struct Face;
    FontAtlas(std::unique_ptr<Face> face, std::string path);
    void SelectSize(int pixelSize);
    bool Reserve(int width, int height, int& x, int& y);

    std::unique_ptr<Face> face;
    std::string path;
    std::string familyName;
    int currentSize = 0;
    Image atlas;
    // Shelf packing from row 0 up, so growing the atlas adds rows above and moves nothing.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    uint64_t version = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
};

}  // namespace engine
