#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Font.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// Text drawn with FreeType glyphs inside its rect. Sizes are canvas units (glyphs are rendered
// at the canvas's pixel scale so screen canvases stay sharp). With supportRichText the tags
// <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N> (each closed by </tag>) and <sprite=N> apply;
// unknown or unbalanced tags are shown as typed. <sprite=N> shows sprite N of `sprites` (when
// set) else of `spriteAtlas`, one line tall.
class Text : public MaskableGraphic {
public:
    Text();

    // Null draws with the default font (DejaVu Sans).
    Ref<Font> font;
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Multiplies the font's line height.
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    // Shrinks (or grows) the size between the two limits to the largest that fits the rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Lays each line out from the right: its first character is the rightmost.
    bool rightToLeft = false;
    Ref<SpriteAtlas> spriteAtlas;
    std::vector<Ref<Sprite>> sprites;

    void SetText(const std::string& value);
    Font& fontOrDefault() const;

    // One placed element, for tests and layout users: rect in local rect space.
    struct Placed {
        uint32_t codepoint = 0;  // 0 for a sprite
        int spriteIndex = -1;
        Rect rect;
        Color color;
        int line = 0;
        bool bold = false;
        bool italic = false;
        int pixelSize = 0;  // glyph raster size, pixels
    };
    // Lays the text out now; the size actually used (best fit) is in `usedFontSize`.
    std::vector<Placed> Layout(int* usedFontSize = nullptr) const;
    // The width and height the whole text needs without wrapping or truncation, canvas units.
    float preferredWidth() const;
    float preferredHeight() const;

    void PopulateBatches(std::vector<UIDrawBatch>& out) const override;
    Texture* mainTexture() const override;

private:
    struct Element;
    struct Result;
    Result LayoutAt(int size, bool wrap, float width) const;
    Sprite* SpriteAt(int index) const;
    float PixelScale() const;
};

}  // namespace engine
