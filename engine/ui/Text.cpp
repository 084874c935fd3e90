/*
 * Turns a string into positioned glyph and sprite quads. LayoutAt parses the tags into elements
 * and breaks them into lines at a given size; Layout picks that size, truncates and aligns the
 * lines, and returns a Placed entry for each visible element; PopulateBatches turns those into
 * quads grouped by texture. Font metrics are taken in raster pixels and divided by the canvas's
 * pixel scale, so positions are in canvas units with y pointing up. No layout is kept between
 * calls: Layout and the preferred sizes parse and measure the text anew.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// One unit of parsed text: a character, or a sprite when sprite is 0 or more, in which case
// codepoint stays 0. Newlines are elements too but are never put into a line.
struct Text::Element {
    uint32_t codepoint = 0;
    int sprite = -1;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Color color;
    float size = 14.0f;
};

namespace {

struct LineItem {
    // Index into Result::elements, so an item can move to another line without copying its
    // styling.
    size_t element = 0;
    float x = 0.0f;  // pen position from the line's start, canvas units
    float advance = 0.0f;
};

struct Line {
    std::vector<LineItem> items;
    float width = 0.0f;  // without trailing spaces
    float ascender = 0.0f;
    float descender = 0.0f;
    float height = 0.0f;  // baseline-to-baseline distance to the line above
};

// Reads the character at i and moves i past it. An invalid lead byte, or a sequence cut off by the
// end of the string, yields U+FFFD and moves one byte, so the caller's loop still advances. The
// bytes C3 A9 give 0x03 << 6 | 0x29 = 0xE9.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return extra == 0 ? c : 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(1 + extra);
    return cp;
}

// Accepts a lower-case name, #RRGGBB or #RRGGBBAA and leaves out untouched on failure. Without the
// last pair alpha is 1; a pair of 80 gives 128 / 255, about 0.5.
bool ParseColor(const std::string& v, Color& out) {
    static const std::map<std::string, Color> NAMED = {
        {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},    {"magenta", {1, 0, 1, 1}}};
    if (auto it = NAMED.find(v); it != NAMED.end()) {
        out = it->second;
        return true;
    }
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    // strtol would stop quietly at a character that is not a hex digit, so the digits are checked
    // first.
    for (size_t k = 1; k < v.size(); ++k)
        if (!std::isxdigit(static_cast<unsigned char>(v[k]))) return false;
    auto byte = [&](size_t at) { return std::strtol(v.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    out = {byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : 1.0f};
    return true;
}

}  // namespace

struct Text::Result {
    std::vector<Element> elements;
    std::vector<Line> lines;
    float blockHeight = 0.0f;
    float maxWidth = 0.0f;
    float scale = 1.0f;
};

Text::Text() = default;

// Marks the vertices dirty only on a real change. Assigning the public text member directly skips
// that mark.
void Text::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    SetVerticesDirty();
}

Font& Text::fontOrDefault() const {
    Font* f = font.get();
    return f ? *f : Font::Default();
}

// Raster pixels per canvas unit. World-space canvases and text without a canvas use 1; the floor
// of 0.01 keeps the later divisions by the scale finite.
float Text::PixelScale() const {
    const Canvas* c = canvas();
    if (!c) return 1.0f;
    const Canvas* root = c->rootCanvas();
    if (root && root->renderMode != RenderMode::WorldSpace) return std::max(0.01f, root->scaleFactor());
    return 1.0f;
}

// A non-empty sprites list hides the atlas completely: an index past its end gives null rather
// than falling back to the atlas.
Sprite* Text::SpriteAt(int index) const {
    if (index < 0) return nullptr;
    if (!sprites.empty()) return size_t(index) < sprites.size() ? sprites[size_t(index)].get() : nullptr;
    if (const SpriteAtlas* atlas = spriteAtlas.get()) {
        const std::vector<Sprite*> all = atlas->GetSprites();
        return size_t(index) < all.size() ? all[size_t(index)] : nullptr;
    }
    return nullptr;
}

// Parses the text, measures it and breaks it into lines with size as the base font size. The width
// matters only when wrap is set.
Text::Result Text::LayoutAt(int size, bool wrap, float width) const {
    Result r;
    r.scale = PixelScale();
    const float scale = r.scale;
    Font& f = fontOrDefault();

    // Parse into elements; a tag applies only once its closing tag exists.
    struct Style {
        bool bold = false, italic = false, hasColor = false;
        Color color;
        float size;
    };
    std::vector<Style> stack{{false, false, false, color(), float(size)}};
    // Keys of the open tags, innermost last. The stack holds one entry more, the base style, so
    // stack.back() exists even with no tag open.
    std::vector<std::string> open;
    const std::string& s = text;
    // Looks for the closing tag anywhere after the opening one; without it the opening tag falls
    // through and is laid out as plain characters.
    auto closes = [&](size_t from, const std::string& tag) { return s.find("</" + tag + ">", from) != std::string::npos; };
    for (size_t i = 0; i < s.size();) {
        if (supportRichText && s[i] == '<') {
            const size_t end = s.find('>', i);
            if (end != std::string::npos) {
                const std::string tag = s.substr(i + 1, end - i - 1);
                const size_t eq = tag.find('=');
                const std::string key = tag.substr(0, eq);
                const std::string value = eq == std::string::npos ? "" : tag.substr(eq + 1);
                Style next = stack.back();
                bool handled = false;
                if (key == "b" && eq == std::string::npos && closes(end, "b")) {
                    next.bold = true;
                    handled = true;
                } else if (key == "i" && eq == std::string::npos && closes(end, "i")) {
                    next.italic = true;
                    handled = true;
                } else if (key == "color" && closes(end, "color") && ParseColor(value, next.color)) {
                    next.hasColor = true;
                    handled = true;
                } else if (key == "size" && closes(end, "size") && !value.empty() &&
                           std::strtof(value.c_str(), nullptr) > 0.0f) {
                    // A tag's size is absolute, so best fit, which varies the base size, leaves
                    // this text as large as before.
                    next.size = std::strtof(value.c_str(), nullptr);
                    handled = true;
                }
                if (handled) {
                    stack.push_back(next);
                    open.push_back(key);
                    i = end + 1;
                    continue;
                }
                // Needs no closing tag. The digit check rejects negative numbers, which would
                // clash with -1 meaning no sprite.
                if (key == "sprite" && !value.empty() && std::isdigit(static_cast<unsigned char>(value[0]))) {
                    Element e;
                    e.sprite = std::atoi(value.c_str());
                    e.size = stack.back().size;
                    r.elements.push_back(e);
                    i = end + 1;
                    continue;
                }
                // Only the innermost open tag can be closed; a closing tag out of order is laid
                // out as characters.
                if (!key.empty() && key[0] == '/' && !open.empty() && open.back() == key.substr(1)) {
                    open.pop_back();
                    stack.pop_back();
                    i = end + 1;
                    continue;
                }
            }
        }
        Element e;
        e.codepoint = DecodeUtf8(s, i);
        const Style& st = stack.back();
        e.bold = st.bold;
        e.italic = st.italic;
        e.hasColor = st.hasColor;
        e.color = st.color;
        e.size = st.size;
        r.elements.push_back(e);
    }

    // Size 14 at scale 1.5 is rasterised at 21 pixels. Layout repeats this formula, and both must
    // agree or the glyphs would not match their measured advances.
    auto pixelSize = [&](float units) { return std::clamp(int(std::lround(units * scale)), 1, FontAtlas::MAX_PIXEL_SIZE); };
    // Uses the regular face even for bold elements, so bold text does not change a line's height.
    auto metricsOf = [&](float units) {
        FontMetrics m = f.face(false).Metrics(pixelSize(units));
        m.ascender /= scale;
        m.descender /= scale;
        m.lineHeight /= scale;
        return m;
    };
    // A sprite is as tall as ascender to descender and keeps its aspect ratio: 64 x 32 at a height
    // of 16 advances 32. A missing sprite takes a square of that height.
    auto advanceOf = [&](const Element& e) -> float {
        if (e.sprite >= 0) {
            const FontMetrics m = metricsOf(e.size);
            const Sprite* sp = SpriteAt(e.sprite);
            const float h = m.ascender - m.descender;
            return sp && sp->rect().height > 0 ? h * sp->rect().width / sp->rect().height : h;
        }
        return f.face(e.bold).GetGlyph(e.codepoint, pixelSize(e.size)).advance / scale;
    };

    Line line;
    // Measures a line, appends it to the result and resets it for reuse. An empty line takes the
    // base size's metrics, so blank lines keep their height; otherwise the largest element
    // decides. The width is the furthest right edge of a non-space item, so trailing spaces do not
    // disturb centring or right alignment.
    auto finish = [&](Line& l) {
        const FontMetrics base = metricsOf(float(size));
        l.ascender = base.ascender;
        l.descender = base.descender;
        float lh = base.lineHeight;
        if (!l.items.empty()) {
            l.ascender = l.descender = 0.0f;
            lh = 0.0f;
            for (const LineItem& item : l.items) {
                const FontMetrics m = metricsOf(r.elements[item.element].size);
                l.ascender = std::max(l.ascender, m.ascender);
                l.descender = std::min(l.descender, m.descender);
                lh = std::max(lh, m.lineHeight);
            }
        }
        l.height = lh * lineSpacing;
        l.width = 0.0f;
        for (const LineItem& item : l.items) {
            const uint32_t cp = r.elements[item.element].codepoint;
            if (cp != ' ' || r.elements[item.element].sprite >= 0) l.width = std::max(l.width, item.x + item.advance);
        }
        r.maxWidth = std::max(r.maxWidth, l.width);
        r.lines.push_back(std::move(l));
        l = Line();
    };
    float x = 0.0f;
    for (size_t k = 0; k < r.elements.size(); ++k) {
        const Element& e = r.elements[k];
        if (e.sprite < 0 && e.codepoint == '\n') {
            finish(line);
            x = 0.0f;
            continue;
        }
        const float adv = advanceOf(e);
        const bool space = e.sprite < 0 && e.codepoint == ' ';
        // Spaces never cause a break and may hang past the edge. An element wider than the rect
        // still goes onto an empty line, so each line makes progress.
        if (wrap && !space && !line.items.empty() && x + adv > width + 1e-3f) {
            // Break after the last space if there is one, else before this element.
            int lastSpace = -1;
            for (int j = int(line.items.size()) - 1; j >= 0; --j) {
                const Element& le = r.elements[line.items[size_t(j)].element];
                if (le.sprite < 0 && le.codepoint == ' ') {
                    lastSpace = j;
                    break;
                }
            }
            Line next;
            if (lastSpace >= 0) {
                // The space stays on the old line and the word after it moves down, shifted back
                // to x = 0. With advances of 10 and a width of 50, "aaa bbb" breaks at the second
                // b: the first b moves down to 0 and the second lands at 10.
                next.items.assign(line.items.begin() + lastSpace + 1, line.items.end());
                line.items.resize(size_t(lastSpace + 1));
            }
            finish(line);
            line = std::move(next);
            x = 0.0f;
            for (LineItem& item : line.items) {
                item.x = x;
                x += item.advance;
            }
        }
        line.items.push_back({k, x, adv});
        x += adv;
    }
    // Runs even for empty text, so there is at least one line and front() and back() below are
    // valid.
    finish(line);
    // From the first line's top to the last line's bottom: ascender 12, descender -3 and three
    // lines of height 18 give 12 + 3 + 18 + 18 = 51.
    r.blockHeight = r.lines.front().ascender - r.lines.back().descender;
    for (size_t i = 1; i < r.lines.size(); ++i) r.blockHeight += r.lines[i].height;
    return r;
}

// Without a RectTransform the area is empty. Spaces and glyphs without pixels get no entry, so the
// result does not match the text's characters one to one.
std::vector<Text::Placed> Text::Layout(int* usedFontSize) const {
    std::vector<Placed> out;
    const RectTransform* rt = rectTransform();
    const Rect area = rt ? rt->rect() : Rect(0, 0, 0, 0);
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    int size = std::max(1, fontSize);
    Result r;
    if (resizeTextForBestFit) {
        // Puts the limits in order and keeps them at 1 or more: a minimum of 40 with a maximum of
        // 10 tries 10 alone.
        const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        const int hi = std::max(lo, resizeTextMaxSize);
        size = lo;
        // Going down from the top makes the first fit the largest. Each try is a full layout, so a
        // wide range costs time; if none fits, lo is used.
        for (int s = hi; s >= lo; --s) {
            r = LayoutAt(s, wrap, area.width);
            if (r.blockHeight <= area.height + 1e-3f && (wrap || r.maxWidth <= area.width + 1e-3f)) {
                size = s;
                break;
            }
            if (s == lo) size = lo;
        }
        r = LayoutAt(size, wrap, area.width);
    } else {
        r = LayoutAt(size, wrap, area.width);
    }
    if (usedFontSize) *usedFontSize = size;

    // The anchor's value counts row by row in threes: 5 gives row 1 and column 2, middle and
    // right.
    const int row = int(alignment) / 3, column = int(alignment) % 3;
    // Lines that do not fit below the top are dropped when truncating.
    size_t kept = r.lines.size();
    float blockHeight = r.blockHeight;
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Distance from the top of the block to the baseline of the last kept line.
        float h = 0.0f;
        kept = 0;
        for (size_t i = 0; i < r.lines.size(); ++i) {
            // Includes the line's descender, so a line is kept only if its bottom fits. With
            // ascender 12, descender -3 and height 18, a 40-unit rect keeps two lines (15, then
            // 33) and stops at 51.
            const float withLine = (i == 0 ? r.lines[0].ascender : h + r.lines[i].height) - r.lines[i].descender;
            if (withLine > area.height + 1e-3f) break;
            h = i == 0 ? r.lines[0].ascender : h + r.lines[i].height;
            // Alignment below must use the height of the kept lines, not of the whole text.
            blockHeight = withLine;
            kept = i + 1;
        }
        if (kept == 0) return out;
    }
    float top = area.yMax();
    if (row == 1) top = area.center().y + blockHeight * 0.5f;
    if (row == 2) top = area.yMin() + blockHeight;

    float baseline = top;
    for (size_t li = 0; li < kept; ++li) {
        const Line& line = r.lines[li];
        baseline = li == 0 ? top - line.ascender : baseline - line.height;
        float start = area.xMin();
        if (column == 1) start = area.center().x - line.width * 0.5f;
        if (column == 2) start = area.xMax() - line.width;
        for (const LineItem& item : line.items) {
            const Element& e = r.elements[item.element];
            const float penX = rightToLeft ? start + line.width - item.x - item.advance : start + item.x;
            Placed p;
            p.line = int(li);
            // A tag's colour is multiplied by the component's alpha, so fading the component fades
            // tagged text too.
            p.color = e.hasColor ? Color(e.color.r, e.color.g, e.color.b, e.color.a * color().a) : color();
            if (e.sprite >= 0) {
                const FontMetrics m = fontOrDefault().face(false).Metrics(
                    std::clamp(int(std::lround(e.size * r.scale)), 1, FontAtlas::MAX_PIXEL_SIZE));
                p.spriteIndex = e.sprite;
                p.rect = Rect(penX, baseline + m.descender / r.scale, item.advance,
                              (m.ascender - m.descender) / r.scale);
                // Sprites ignore the text colour and take just its alpha.
                p.color = Color(1, 1, 1, color().a);
                out.push_back(p);
                continue;
            }
            if (e.codepoint == ' ') continue;
            const GlyphInfo& g = fontOrDefault().face(e.bold).GetGlyph(
                e.codepoint, std::clamp(int(std::lround(e.size * r.scale)), 1, FontAtlas::MAX_PIXEL_SIZE));
            if (g.width == 0 || g.height == 0) continue;
            p.codepoint = e.codepoint;
            p.bold = e.bold;
            p.italic = e.italic;
            // Stored so that PopulateBatches fetches the glyph at the same raster size as was
            // measured here.
            p.pixelSize = std::clamp(int(std::lround(e.size * r.scale)), 1, FontAtlas::MAX_PIXEL_SIZE);
            // The bearing is measured up from the baseline to the glyph's top: bearingY 10 and
            // height 12 at scale 2 put the bottom 1 unit below the baseline.
            p.rect = Rect(penX + g.bearingX / r.scale, baseline + (g.bearingY - g.height) / r.scale, g.width / r.scale,
                          g.height / r.scale);
            out.push_back(p);
        }
    }
    return out;
}

// Uses fontSize even when best fit is on, as does preferredHeight.
float Text::preferredWidth() const {
    return LayoutAt(std::max(1, fontSize), false, 0.0f).maxWidth;
}

// Wraps at the rect's current width when wrapping is on, so the width must be settled before the
// height is read.
float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    return LayoutAt(std::max(1, fontSize), wrap, rt ? rt->rect().width : 0.0f).blockHeight;
}

Texture* Text::mainTexture() const {
    return &fontOrDefault().texture(false);
}

// Appends a batch for each texture in order of first use and leaves batches already in out alone.
void Text::PopulateBatches(std::vector<UIDrawBatch>& out) const {
    const std::vector<Placed> placed = Layout();
    Font& f = fontOrDefault();
    // Holds indices rather than pointers, because adding a batch can reallocate out.
    std::map<Texture*, size_t> batchOf;
    auto batchFor = [&](Texture* t) -> VertexHelper& {
        auto it = batchOf.find(t);
        if (it == batchOf.end()) {
            it = batchOf.emplace(t, out.size()).first;
            out.push_back({t, {}});
        }
        return out[it->second].vertices;
    };
    // Corners run bottom left, top left, top right, bottom right. The shear moves just the top
    // edge, which slants the glyph while its base stays put.
    auto quad = [](VertexHelper& vh, Rect r, Rect uv, Color32 c, float shear) {
        const int s = vh.currentVertCount();
        vh.AddVert({r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin()});
        vh.AddVert({r.xMin() + shear, r.yMax(), 0}, c, {uv.xMin(), uv.yMax()});
        vh.AddVert({r.xMax() + shear, r.yMax(), 0}, c, {uv.xMax(), uv.yMax()});
        vh.AddVert({r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin()});
        vh.AddTriangle(s, s + 1, s + 2);
        vh.AddTriangle(s + 2, s + 3, s);
    };
    const float scale = PixelScale();
    for (const Placed& p : placed) {
        if (p.spriteIndex >= 0) {
            Sprite* sp = SpriteAt(p.spriteIndex);
            // A missing sprite kept its space in the layout but draws nothing.
            if (!sp || !sp->texture()) continue;
            quad(batchFor(sp->texture()), p.rect, sp->uvRect(), p.color, 0.0f);
            continue;
        }
        const bool bold = p.bold;
        const bool italic = p.italic;
        FontAtlas& face = f.face(bold);
        const GlyphInfo& g = face.GetGlyph(p.codepoint, p.pixelSize);
        const Image& atlas = face.AtlasImage();
        if (atlas.Empty()) continue;
        // Atlas pixels become fractions of the atlas size: x = 64 in an atlas 512 wide gives
        // 0.125.
        const Rect uv(float(g.atlasX) / atlas.Width(), float(g.atlasY) / atlas.Height(), float(g.width) / atlas.Width(),
                      float(g.height) / atlas.Height());
        VertexHelper& vh = batchFor(&f.texture(bold));
        // The lean grows with the glyph's height, so tall and short glyphs slant at the same
        // angle: 10 units high leans 2.
        const float shear = italic ? p.rect.height * 0.2f : 0.0f;
        quad(vh, p.rect, uv, p.color, shear);
        // Without a bold face, weight is imitated by drawing the glyph again one raster pixel to
        // the right, 0.5 units at scale 2.
        if (bold && !f.hasBoldFace()) {
            Rect offset = p.rect;
            offset.x += 1.0f / scale;
            quad(vh, offset, uv, p.color, shear);
        }
    }
}

}  // namespace engine

// The numbers must stay equal to the enum values in the header.
ENGINE_REFLECT_ENUM(engine::HorizontalWrapMode, "engine.HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
ENGINE_REFLECT_ENUM(engine::VerticalWrapMode, "engine.VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});

ENGINE_REFLECT(engine::Text, "engine.Text") {
    using T = engine::Text;
    type.Base<engine::MaskableGraphic>();
    type.Field("font", &T::font);
    type.Field("text", &T::text);
    type.Field("fontSize", &T::fontSize);
    type.Field("alignment", &T::alignment);
    type.Field("horizontalOverflow", &T::horizontalOverflow);
    type.Field("verticalOverflow", &T::verticalOverflow);
    type.Field("lineSpacing", &T::lineSpacing);
    type.Field("supportRichText", &T::supportRichText);
    type.Field("resizeTextForBestFit", &T::resizeTextForBestFit);
    type.Field("resizeTextMinSize", &T::resizeTextMinSize);
    type.Field("resizeTextMaxSize", &T::resizeTextMaxSize);
    type.Field("rightToLeft", &T::rightToLeft);
    type.Field("spriteAtlas", &T::spriteAtlas);
    type.Field("sprites", &T::sprites);
    type.Method("SetText", &T::SetText);
}
