/*
 * Draws PNG images from a JSON description and writes optional settings beside them. Generate goes
 * through the list of images and hands each to Render, which fills a Canvas with the background
 * and composites the shapes in list order. Text is copied from a font atlas; other shapes become a
 * signed distance function that DrawOutline turns into per-pixel coverage, coloured by a Paint.
 * Coordinates are in pixels with y pointing up. The parsing helpers throw DescriptionError, which
 * Render and Generate turn into messages, so one bad image does not stop the next.
 */
#include "tools/artgen/ArtGenerator.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/base/Format.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/ImageCodec.h"

namespace artgen {

namespace {

using json = nlohmann::json;
using engine::Color;
using engine::Vector2;

// A description mistake; carries the field path ("shapes[2].radius") for the message.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn so that functions such as ParseOutline may end in a call to it without returning
// a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw DescriptionError(where + ": " + what);
}

// The fallback stands in only for an absent key. A key that is present with the wrong type fails
// even when there is a fallback.
float Number(const json& object, const char* key, const std::string& where,
             std::optional<float> fallback = {}) {
    if (!object.contains(key)) {
        if (fallback) return *fallback;
        Fail(where, engine::Format("missing \"{0}\"", key));
    }
    const json& v = object.at(key);
    if (!v.is_number()) Fail(where + "." + key, "expected a number");
    const float f = v.get<float>();
    // A JSON number too large for a float, such as 1e40, turns into infinity and would spoil the
    // distance arithmetic later on.
    if (!std::isfinite(f)) Fail(where + "." + key, "expected a finite number");
    return f;
}

Vector2 Point(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        Fail(where, "expected a point [x, y]");
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

// As with Number, the fallback covers an absent key only; a malformed point still fails.
Vector2 PointOr(const json& object, const char* key, const std::string& where, Vector2 fallback) {
    return object.contains(key) ? Point(object.at(key), where + "." + key) : fallback;
}

// Lines ask for at least two points and polygons for three. Later code reads points[0] without a
// check and relies on that minimum.
std::vector<Vector2> Points(const json& object, const std::string& where, size_t minimum) {
    if (!object.contains("points") || !object.at("points").is_array()) Fail(where, "missing \"points\" list");
    std::vector<Vector2> points;
    const json& list = object.at("points");
    for (size_t i = 0; i < list.size(); ++i)
        points.push_back(Point(list[i], engine::Format("{0}.points[{1}]", where, i)));
    // Counted after parsing, so a malformed point is reported before a list that is too short.
    if (points.size() < minimum)
        Fail(where + ".points", engine::Format("needs at least {0} points", minimum));
    return points;
}

// "#RRGGBB" or "#RRGGBBAA".
Color ParseColor(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "expected a colour \"#RRGGBBAA\"");
    const std::string text = v.get<std::string>();
    const bool valid =
        (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
    if (!valid) Fail(where, engine::Format("\"{0}\" is not a colour \"#RRGGBBAA\"", text));
    // Turns two hex digits into 0..1, so "80" becomes 128 / 255, about 0.5. The check above has to
    // come first, because std::stoi throws an exception that Render does not catch when it finds
    // no digits.
    auto byte = [&](int at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f; };
    return {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
}

// A solid colour or a gradient, evaluated per pixel.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    // White is what a shape without any colour ends up with.
    Color solid{1, 1, 1, 1};
    Vector2 from, to;  // linear: along from -> to; radial: centre `from`, `radius`
    float radius = 1.0f;
    // Sorted by offset from 0 to 1. A gradient needs at least two, which ParsePaint ensures; At
    // reads the first and last without checking.
    std::vector<std::pair<float, Color>> stops;

    // Reduces the point to a position t along the gradient, then blends the two stops around it.
    // With a linear axis from (0, 0) to (200, 0), a point at x = 50 gives t = 0.25, a quarter of
    // the way from the first colour to the second when the stops are at 0 and 1.
    Color At(Vector2 p) const {
        if (kind == Kind::Solid) return solid;
        float t = 0.0f;
        if (kind == Kind::Linear) {
            const Vector2 axis = to - from;
            const float length2 = Vector2::Dot(axis, axis);
            // An axis of no length would divide by zero, so the whole area takes the first colour
            // instead.
            t = length2 > 0 ? Vector2::Dot(p - from, axis) / length2 : 0.0f;
        } else {
            t = radius > 0 ? (p - from).magnitude() / radius : 0.0f;
        }
        // Beyond either end of the gradient the end colour continues.
        t = std::clamp(t, 0.0f, 1.0f);
        if (t <= stops.front().first) return stops.front().second;
        // The first stop at or past t closes the segment. With stops at 0, 0.5, 0.5 and 1, t = 0.5
        // takes the second colour and anything just above it starts from the third, which makes a
        // hard edge.
        for (size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                const float span = stops[i].first - stops[i - 1].first;
                const float k = span > 0 ? (t - stops[i - 1].first) / span : 1.0f;
                return Color::LerpUnclamped(stops[i - 1].second, stops[i].second, k);
            }
        }
        return stops.back().second;
    }
};

// The image size serves only for default geometry: a linear gradient runs from the bottom to the
// top, and a radial one spreads from the middle. Gradient coordinates belong to the image, not to
// the shape being painted.
Paint ParsePaint(const json& v, const std::string& where, int width, int height) {
    Paint paint;
    if (v.is_string()) {
        paint.solid = ParseColor(v, where);
        return paint;
    }
    if (!v.is_object()) Fail(where, "expected a colour or a gradient object");
    const std::string type = v.value("type", "");
    if (type == "linear") {
        paint.kind = Paint::Kind::Linear;
        paint.from = PointOr(v, "from", where, {0, 0});
        paint.to = PointOr(v, "to", where, {0, static_cast<float>(height)});
    } else if (type == "radial") {
        paint.kind = Paint::Kind::Radial;
        paint.from = PointOr(v, "center", where, {width / 2.0f, height / 2.0f});
        // Half the longer side by default, so 100 for an image of 200 by 100.
        paint.radius = Number(v, "radius", where, std::max(width, height) / 2.0f);
    } else {
        Fail(where + ".type", "a gradient is \"linear\" or \"radial\"");
    }
    if (v.contains("stops")) {
        const json& stops = v.at("stops");
        if (!stops.is_array()) Fail(where + ".stops", "expected a list of [offset, colour]");
        for (size_t i = 0; i < stops.size(); ++i) {
            const std::string at = engine::Format("{0}.stops[{1}]", where, i);
            if (!stops[i].is_array() || stops[i].size() != 2 || !stops[i][0].is_number())
                Fail(at, "expected [offset, colour]");
            paint.stops.emplace_back(std::clamp(stops[i][0].get<float>(), 0.0f, 1.0f),
                                     ParseColor(stops[i][1], at));
        }
        // The sort must be stable: stops with equal offsets keep their written order, and that
        // order decides which colour lies on which side of a hard edge.
        std::stable_sort(paint.stops.begin(), paint.stops.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    } else if (v.contains("colors") && v.at("colors").is_array()) {
        // Used only when there is no "stops" key, which takes precedence.
        const json& colors = v.at("colors");
        for (size_t i = 0; i < colors.size(); ++i) {
            // Spreads the colours evenly, so three of them sit at 0, 0.5 and 1. A single colour
            // gets 0 to avoid dividing by zero and is then refused by the count below.
            const float at = colors.size() > 1 ? static_cast<float>(i) / (colors.size() - 1) : 0.0f;
            paint.stops.emplace_back(at, ParseColor(colors[i], engine::Format("{0}.colors[{1}]", where, i)));
        }
    }
    if (paint.stops.size() < 2)
        Fail(where, "a gradient needs \"colors\" or \"stops\" with at least two colours");
    return paint;
}

// The image being drawn, in floats with straight alpha; shapes composite "over" in order.
class Canvas {
public:
    // The width is widened to size_t before the multiplication, so the pixel count is not computed
    // in int.
    Canvas(int width, int height, Color background)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height, background) {}

    // Coordinates are not checked, so callers must clip to the canvas first. Half coverage of
    // opaque red over opaque black gives sa = 0.5, keep = 0.5 and a red of 0.5. Over a fully
    // transparent pixel keep is 0, and dividing by outA leaves red at 1 with alpha 0.5, so edges
    // do not darken.
    void Over(int x, int y, Color color, float coverage) {
        const float sa = color.a * coverage;
        if (sa <= 0.0f) return;
        Color& d = pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * width];
        const float keep = d.a * (1.0f - sa);
        const float outA = sa + keep;
        if (outA <= 0.0f) return;
        d = {(color.r * sa + d.r * keep) / outA, (color.g * sa + d.g * keep) / outA,
             (color.b * sa + d.b * keep) / outA, outA};
    }

    engine::Image ToImage() const {
        engine::Image image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) image.SetPixel(x, y, engine::Color32(pixels[x + y * width]));
        }
        return image;
    }

    // Constant because pixels is stored in rows of this width and sized once.
    const int width;
    const int height;

private:
    std::vector<Color> pixels;
};

// Projects p onto the line and clamps the result to the segment. For p = (5, 3) and a segment from
// (0, 0) to (4, 0), t is 1.25, clamped to 1, and the distance to the end point is about 3.16. A
// segment of no length is treated as a point.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length2 = Vector2::Dot(ab, ab);
    const float t = length2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

float PolylineDistance(Vector2 p, const std::vector<Vector2>& points, bool closed) {
    float d = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
    // With only two points the closing segment would repeat the one already measured.
    if (closed && points.size() > 2) d = std::min(d, SegmentDistance(p, points.back(), points.front()));
    return d;
}

// Negative inside (even-odd rule), positive outside.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& points) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        // Counts edges crossed by a ray running from p towards larger x. The comparison of the two
        // sides is false for a horizontal edge, which also keeps the division away from zero, and
        // a vertex that the ray passes through is not counted twice for one crossing.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    const float d = PolylineDistance(p, points, true);
    return inside ? -d : d;
}

// An outline as a signed distance (pixels, negative inside) plus a box that holds it.
struct Outline {
    // The box below need only hold the bare shape, since DrawOutline adds room for the stroke and
    // the soft edge.
    std::function<float(Vector2)> distance;
    float minX, minY, maxX, maxY;
};

Outline Box(Vector2 min, Vector2 max, float radius) {
    const Vector2 centre = (min + max) * 0.5f;
    const Vector2 half = (max - min) * 0.5f;
    // A radius above half the shorter side is cut back, so a box of 60 by 60 with radius 100 is
    // drawn as a circle of radius 30.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return {[=](Vector2 p) {
                // Measures from the box shrunk by the radius. For x from 10 to 70, y from 30 to 90
                // and radius 20, the point (12.5, 32.5) gives qx = qy = 17.5, a length of 24.75
                // and so a distance of 4.75 outside the rounded corner.
                const float qx = std::abs(p.x - centre.x) - half.x + radius;
                const float qy = std::abs(p.y - centre.y) - half.y + radius;
                const float outside = Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)).magnitude();
                // The min term is below zero only when both qx and qy are, and then supplies the
                // depth. At the centre of that same box it is -10, and taking off the radius gives
                // -30, the distance to the nearest side.
                return outside + std::min(std::max(qx, qy), 0.0f) - radius;
            },
            min.x, min.y, max.x, max.y};
}

// The list must not be empty. Both callers ensure this: a polygon has at least 3 points and a star
// at least 4 corners.
Outline Polygon(std::vector<Vector2> points) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (Vector2 p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The lambda owns the points, so the outline stays valid after the caller's list is gone. The
    // bounds are worked out before the move empties the parameter.
    return {[points = std::move(points)](Vector2 p) { return PolygonDistance(p, points); }, minX, minY, maxX,
            maxY};
}

Outline ParseOutline(const std::string& type, const json& s, const std::string& where, const Canvas& canvas) {
    const Vector2 middle{canvas.width / 2.0f, canvas.height / 2.0f};
    if (type == "rect" || type == "roundrect") {
        const float x = Number(s, "x", where, 0.0f), y = Number(s, "y", where, 0.0f);
        // Without a size the box reaches the far edge of the canvas: x = 30 on a width of 200
        // gives 170.
        const float w = Number(s, "width", where, canvas.width - x),
                    h = Number(s, "height", where, canvas.height - y);
        const float radius = type == "roundrect" ? Number(s, "radius", where) : 0.0f;
        return Box({x, y}, {x + w, y + h}, radius);
    }
    if (type == "circle" || type == "ring") {
        const Vector2 c = PointOr(s, "center", where, middle);
        const float outer = Number(s, type == "ring" ? "outer" : "radius", where);
        // A negative inner radius marks a plain disc.
        const float inner = type == "ring" ? Number(s, "inner", where) : -1.0f;
        return {[=](Vector2 p) {
                    const float r = (p - c).magnitude();
                    // A point is inside a ring only when both terms are negative. With outer 20
                    // and inner 10, r = 15 gives -5, while r = 5 gives max(-15, 5) = 5, which is
                    // the hole.
                    return inner >= 0 ? std::max(r - outer, inner - r) : r - outer;
                },
                c.x - outer, c.y - outer, c.x + outer, c.y + outer};
    }
    if (type == "ellipse") {
        const Vector2 c = PointOr(s, "center", where, middle);
        // The lower limit keeps the divisions below from dividing by zero.
        const float rx = std::max(0.01f, Number(s, "rx", where)),
                    ry = std::max(0.01f, Number(s, "ry", where));
        return {[=](Vector2 p) {
                    // A close estimate of the true distance, exact on the axes.
                    const float px = (p.x - c.x), py = (p.y - c.y);
                    // k0 is 1 on the edge, and dividing by k1 turns the excess into pixels. With
                    // rx = 20 and ry = 10, the point 25 px to the right of the centre has k0 =
                    // 1.25 and k1 = 0.0625, which gives 1.25 * 0.25 / 0.0625 = 5.
                    const float k0 = std::sqrt(px * px / (rx * rx) + py * py / (ry * ry));
                    const float k1 = std::sqrt(px * px / (rx * rx * rx * rx) + py * py / (ry * ry * ry * ry));
                    // k1 is zero at the centre alone, where the shorter radius is the distance to
                    // the edge.
                    return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
                },
                c.x - rx, c.y - ry, c.x + rx, c.y + ry};
    }
    if (type == "star") {
        const Vector2 c = PointOr(s, "center", where, middle);
        // For a star "points" is a number of tips and any fraction is dropped; for a polygon or
        // line the same key holds a list.
        const int count = static_cast<int>(Number(s, "points", where, 5.0f));
        if (count < 2 || count > 100) Fail(where + ".points", "a star has 2 to 100 points");
        const float outer = Number(s, "outer", where), inner = Number(s, "inner", where, outer * 0.5f);
        const float rotation = Number(s, "rotation", where, 0.0f);
        std::vector<Vector2> corners;
        for (int i = 0; i < count * 2; ++i) {
            // The first tip points up; rotation turns counter-clockwise, in degrees.
            const float angle = (90.0f + rotation + 180.0f * i / count) * 3.14159265f / 180.0f;
            // Even corners are tips and odd ones notches. With five points they are 36 degrees
            // apart, at 90, 126, 162 and so on, and the corner at 270 is a notch.
            const float r = i % 2 == 0 ? outer : inner;
            corners.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
        }
        return Polygon(std::move(corners));
    }
    if (type == "polygon") return Polygon(Points(s, where, 3));
    Fail(where + ".type", engine::Format("unknown shape \"{0}\"", type));
}

// Font per weight, loaded once per run.
engine::FontAtlas& Font(bool bold) {
    static std::map<bool, std::unique_ptr<engine::FontAtlas>> fonts;
    auto& font = fonts[bold];
    // A failed load leaves the entry null, so the next text shape tries again.
    if (!font) {
        std::string error;
        font = engine::FontAtlas::Load(
            bold ? engine::FontAtlas::DEFAULT_BOLD_FONT_PATH : engine::FontAtlas::DEFAULT_FONT_PATH, &error);
        // Thrown as a description mistake so that Render reports it like the others.
        if (!font) throw DescriptionError(error);
    }
    return *font;
}

// Turns bytes into code points. For the bytes C3 A9, the lead byte announces one more, its low
// bits give 3, and (3 << 6) | 0x29 is E9. An unknown lead byte, a cut-off sequence or a wrong
// follow-up byte fails.
std::vector<uint32_t> DecodeUtf8(const std::string& text, const std::string& where) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = text[i];
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The negative case is tested first, since the sum with i is unsigned. The second test
        // makes sure the last follow-up byte lies within the text before it is read.
        if (extra < 0 || i + extra >= text.size()) Fail(where, "text is not valid UTF-8");
        // The mask keeps the payload of the lead byte: five bits for one extra byte, four for two
        // and three for three.
        uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = text[i + k];
            if ((next >> 6) != 2) Fail(where, "text is not valid UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

// Works in three passes: lay the glyphs out from pen position 0 while measuring the ink, choose an
// origin from "position" or "center", then blend each glyph's coverage onto the canvas. The origin
// can only be found once the whole line has been measured.
void DrawText(Canvas& canvas, const json& s, const std::string& where) {
    if (!s.contains("text") || !s.at("text").is_string()) Fail(where, "missing \"text\"");
    const auto codepoints = DecodeUtf8(s.at("text").get<std::string>(), where + ".text");
    const int size = static_cast<int>(Number(s, "size", where, 32.0f));
    if (size < 1 || size > engine::FontAtlas::MAX_PIXEL_SIZE)
        Fail(where + ".size", "font size is 1 to 512 pixels");
    engine::FontAtlas& font = Font(s.value("bold", false));
    const Paint paint = ParsePaint(s.contains("fill") ? s.at("fill") : json("#FFFFFFFF"), where + ".fill",
                                   canvas.width, canvas.height);

    // Lay the line out from pen 0, measuring its ink so it can be anchored.
    struct Placed {
        // Kept while further glyphs are requested, so GetGlyph has to leave earlier entries where
        // they are.
        const engine::GlyphInfo* glyph;
        int penX;
    };
    std::vector<Placed> placed;
    float pen = 0.0f;
    int inkMinX = INT_MAX, inkMaxX = INT_MIN, inkMinY = INT_MAX, inkMaxY = INT_MIN;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        if (i > 0) pen += font.Kerning(codepoints[i - 1], codepoints[i], size);
        const engine::GlyphInfo& g = font.GetGlyph(codepoints[i], size);
        // Only the placement is rounded; pen keeps its fraction so that errors do not add up. With
        // steps of 7.4 the glyphs land at 7, 15 and 22 rather than 7, 14 and 21.
        const int penX = static_cast<int>(std::lround(pen));
        placed.push_back({&g, penX});
        // A blank moves the pen but must not widen the ink box.
        if (g.width > 0) {
            inkMinX = std::min(inkMinX, penX + g.bearingX);
            inkMaxX = std::max(inkMaxX, penX + g.bearingX + g.width);
            // bearingY is the glyph's top above the baseline. A top of 14 with a height of 18 puts
            // the bottom at -4, below the baseline.
            inkMinY = std::min(inkMinY, g.bearingY - g.height);
            inkMaxY = std::max(inkMaxY, g.bearingY);
        }
        pen += g.advance;
    }
    // The limits never met, so there is nothing to centre. An empty string leaves here too, before
    // "position" and "align" are looked at.
    if (inkMinX > inkMaxX) return;  // blanks only

    // Anchor: the ink box's centre goes to "center" (default the image's middle); with "position" the
    // baseline starts there instead, aligned by "align".
    int originX = 0, originY = 0;
    if (s.contains("position")) {
        const Vector2 p = Point(s.at("position"), where + ".position");
        const std::string align = s.value("align", "left");
        const float width = pen;
        // Alignment uses the full pen advance, not the ink, so trailing blanks count.
        // Right-aligned text 50 px wide at x = 100 starts at 50.
        const float shift = align == "center" ? width / 2 : align == "right" ? width : 0.0f;
        if (align != "left" && align != "center" && align != "right")
            Fail(where + ".align", "left, center or right");
        originX = static_cast<int>(std::lround(p.x - shift));
        originY = static_cast<int>(std::lround(p.y));
    } else {
        const Vector2 c = PointOr(s, "center", where, {canvas.width / 2.0f, canvas.height / 2.0f});
        // Ink from 2 to 42 has its middle at 22, so centring on 100 puts the origin at 78 and the
        // ink from 80 to 120.
        originX = static_cast<int>(std::lround(c.x - (inkMinX + inkMaxX) / 2.0f));
        originY = static_cast<int>(std::lround(c.y - (inkMinY + inkMaxY) / 2.0f));
    }

    const engine::Image& atlas = font.AtlasImage();
    for (const Placed& p : placed) {
        const engine::GlyphInfo& g = *p.glyph;
        const int left = originX + p.penX + g.bearingX;
        const int bottom = originY + g.bearingY - g.height;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const int cx = left + x, cy = bottom + y;
                // Text may run off the image. These pixels must be skipped because Canvas::Over
                // does not check its coordinates.
                if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
                // The red channel of the atlas is read as the glyph's coverage.
                const float coverage = atlas.GetPixel(g.atlasX + x, g.atlasY + y).r / 255.0f;
                canvas.Over(cx, cy, paint.At({cx + 0.5f, cy + 0.5f}), coverage);
            }
        }
    }
}

// Fills `distance` < 0 with `fill` and a band `strokeWidth` wide around distance 0 with `stroke`.
void DrawOutline(Canvas& canvas, const Outline& outline, const Paint* fill, const Paint* stroke,
                 float strokeWidth) {
    // Half the stroke lies outside the edge; the two extra pixels leave room for the soft ramp and
    // for rounding.
    const float margin = strokeWidth / 2.0f + 2.0f;
    // The limits are clipped to the canvas, so Over is given valid coordinates. A shape wholly
    // outside makes the upper limit smaller than the lower one, and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(outline.minX - margin)));
    const int y0 = std::max(0, static_cast<int>(std::floor(outline.minY - margin)));
    const int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(outline.maxX + margin)));
    const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(outline.maxY + margin)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // For the fill, a distance of -0.5 or less covers the pixel fully, 0 covers half of it
            // and 0.5 or more leaves it alone.
            const float d = outline.distance(p);
            // One pixel of ramp across the edge: coverage of a pixel whose centre is d away.
            if (fill) canvas.Over(x, y, fill->At(p), std::clamp(0.5f - d, 0.0f, 1.0f));
            // Drawn after the fill, so it lies on top of the inner half of the band. With a width
            // of 4, a distance of 1 is fully covered, 2 is half covered and 2.5 is clear.
            if (stroke)
                canvas.Over(x, y, stroke->At(p),
                            std::clamp(0.5f - (std::abs(d) - strokeWidth / 2), 0.0f, 1.0f));
        }
    }
}

// Colours are parsed before the outline, so a bad "fill" is reported ahead of a missing radius or
// an unknown type.
void DrawShape(Canvas& canvas, const json& s, const std::string& where) {
    if (!s.is_object()) Fail(where, "expected a shape object");
    const std::string type = s.value("type", "");
    if (type == "text") return DrawText(canvas, s, where);

    std::optional<Paint> fill, stroke;
    if (s.contains("fill")) fill = ParsePaint(s.at("fill"), where + ".fill", canvas.width, canvas.height);
    if (s.contains("stroke"))
        stroke = ParsePaint(s.at("stroke"), where + ".stroke", canvas.width, canvas.height);
    // Without a "stroke" this stays 0 unless it is given, which lets the line branch below fall
    // back to its own default.
    float strokeWidth = Number(s, "strokeWidth", where, stroke ? 2.0f : 0.0f);

    if (type == "line" || type == "outline") {
        // A line is a stroke along its points: its colour is "stroke" (or "fill"), its width "width".
        const auto points = Points(s, where, 2);
        // "width" comes first, then a positive "strokeWidth", then 2.
        const float width = Number(s, "width", where, strokeWidth > 0 ? strokeWidth : 2.0f);
        const Paint paint = stroke ? *stroke : fill ? *fill : Paint{};
        float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (Vector2 p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const bool closed = type == "outline";
        // The band itself is the inside of this outline, so it is drawn as a fill with no stroke.
        // The lambda refers to the local points, which is valid because the band is drawn before
        // this function returns.
        const Outline band{
            [&, closed, width](Vector2 p) { return PolylineDistance(p, points, closed) - width / 2; },
            minX - width, minY - width, maxX + width, maxY + width};
        DrawOutline(canvas, band, &paint, nullptr, 0.0f);
        return;
    }
    if (!fill && !stroke) fill = Paint{};  // a bare shape is white
    const Outline outline = ParseOutline(type, s, where, canvas);
    // A null pointer tells DrawOutline to skip that paint; the others point into the local
    // optionals.
    DrawOutline(canvas, outline, fill ? &*fill : nullptr, stroke ? &*stroke : nullptr, strokeWidth);
}

// A relative path inside the data folder: no root, no "..", no empty parts.
bool IsConfined(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    std::stringstream parts(path);
    std::string part;
    // Parts are compared whole, so "a..b.png" passes while "ui/../a.png" and "ui//a.png" do not.
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

// Returns the settings unchanged once every key is known and its value fits. Refusing unknown keys
// means a misspelt setting is reported instead of being dropped.
json ValidSettings(const json& settings, const std::string& where) {
    if (!settings.is_object()) Fail(where, "expected an object");
    for (const auto& [key, value] : settings.items()) {
        const std::string at = where + "." + key;
        if (key == "pixelsPerUnit") {
            if (!value.is_number() || value.get<double>() <= 0) Fail(at, "expected a positive number");
        } else if (key == "pivot") {
            // Called only for its check; the point it returns is not needed.
            Point(value, at);
        } else if (key == "border") {
            if (!value.is_array() || value.size() != 4 ||
                !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); })) {
                Fail(at, "expected [left, bottom, right, top] in pixels");
            }
        } else if (key == "filter") {
            // A value that is not a string becomes an empty name and fails the comparison below
            // with the same message.
            const std::string f = value.is_string() ? value.get<std::string>() : "";
            if (f != "Point" && f != "Bilinear" && f != "Trilinear")
                Fail(at, "expected Point, Bilinear or Trilinear");
        } else if (key == "wrap") {
            const std::string w = value.is_string() ? value.get<std::string>() : "";
            if (w != "Clamp" && w != "Repeat") Fail(at, "expected Clamp or Repeat");
        } else if (key == "readable") {
            if (!value.is_boolean()) Fail(at, "expected true or false");
        } else {
            Fail(at, "unknown setting (pixelsPerUnit, pivot, border, filter, wrap, readable)");
        }
    }
    return settings;
}

// Writes to a temporary file beside the target and then renames it over the target, so a failed
// write leaves an existing file as it was. The error pointer must not be null here.
bool WriteTextFile(const std::string& path, const std::string& text, std::string* error) {
    // The process id keeps two runs that write the same target from sharing a temporary file.
    const std::string temporary = engine::Format("{0}.tmp-{1}", path, static_cast<long>(getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered text out before the state is tested, so that a full disk is noticed
        // here. The enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) {
            *error = engine::Format("cannot write {0}", path);
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = engine::Format("cannot write {0}", path);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Gives the finished image, or nothing with the reason in error, which may be null. The first
// mistake ends the drawing, and the partly drawn canvas is dropped.
std::optional<engine::Image> ArtGenerator::Render(const json& image, std::string* error) {
    try {
        if (!image.is_object()) Fail("image", "expected an object");
        // The output name starts each field path, which gives messages such as
        // "a.png.shapes[0].type".
        const std::string where = image.value("output", std::string("image"));
        const float width = Number(image, "width", where), height = Number(image, "height", where);
        // The size is read as a float so that 8.5 is refused rather than cut to 8. This must come
        // before the canvas is created, which allocates width times height pixels.
        if (width < 1 || height < 1 || width > engine::Image::MAX_SIDE || height > engine::Image::MAX_SIDE ||
            width != std::floor(width) || height != std::floor(height)) {
            Fail(where, engine::Format("size {0}x{1} must be whole pixels, 1 to {2}", width, height,
                                       engine::Image::MAX_SIDE));
        }
        const Color background = image.contains("background")
                                     ? ParseColor(image.at("background"), where + ".background")
                                     : Color(0, 0, 0, 0);
        Canvas canvas(static_cast<int>(width), static_cast<int>(height), background);
        if (image.contains("shapes")) {
            const json& shapes = image.at("shapes");
            if (!shapes.is_array()) Fail(where + ".shapes", "expected a list");
            for (size_t i = 0; i < shapes.size(); ++i) {
                // Later shapes are painted over earlier ones, so the list order is part of the
                // picture.
                DrawShape(canvas, shapes[i], engine::Format("{0}.shapes[{1}]", where, i));
            }
        }
        return canvas.ToImage();
    } catch (const DescriptionError& e) {
        if (error) *error = e.what();
    } catch (const json::exception& e) {
        // Reached when a field read through value() has the wrong JSON type, for example a number
        // as "type".
        if (error) *error = e.what();
    }
    return std::nullopt;
}

// Returns true only if every image and settings file was written. Faults in one entry are reported
// and the loop moves on, so files may have been written even when the result is false. Both lists
// may be null, and new items are added to what they already hold.
bool ArtGenerator::Generate(const std::string& descriptionPath, const std::string& outDataDir,
                            std::vector<std::string>* written, std::vector<std::string>* errors) {
    auto report = [&](const std::string& message) {
        if (errors) errors->push_back(descriptionPath + ": " + message);
    };
    std::ifstream in(descriptionPath, std::ios::binary);
    if (!in) {
        report("cannot open the description");
        return false;
    }
    json description;
    try {
        description = json::parse(in);
    } catch (const json::exception& e) {
        report(engine::Format("malformed JSON: {0}", e.what()));
        return false;
    }
    if (!description.is_object() || !description.contains("images") || !description.at("images").is_array()) {
        report("expected {\"images\": [...]}");
        return false;
    }

    bool allWritten = true;
    const auto& images = description.at("images");
    for (size_t i = 0; i < images.size(); ++i) {
        const json& entry = images[i];
        // An entry that is not an object gets an empty name, which the check below refuses.
        const std::string output = entry.is_object() ? entry.value("output", std::string()) : std::string();
        if (!IsConfined(output) || !output.ends_with(".png")) {
            report(
                engine::Format("images[{0}].output must be a relative .png path inside the data folder", i));
            allWritten = false;
            continue;
        }
        std::string error;
        std::optional<json> settings;
        try {
            // Checked before anything is drawn, so an image with a bad setting leaves no PNG
            // behind.
            if (entry.contains("settings"))
                settings = ValidSettings(entry.at("settings"), output + ".settings");
        } catch (const DescriptionError& e) {
            report(e.what());
            allWritten = false;
            continue;
        }
        auto image = Render(entry, &error);
        if (!image) {
            report(error);
            allWritten = false;
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(outDataDir) / output;
        std::error_code ec;
        // An error here is not reported by itself; if the folder is still missing, writing the PNG
        // fails next and gives the message.
        std::filesystem::create_directories(target.parent_path(), ec);
        if (!engine::ImageCodec::WritePngFile(target.string(), *image, &error)) {
            report(error);
            allWritten = false;
            continue;
        }
        if (written) written->push_back(target.string());
        if (settings) {
            // The suffix is added to the full name, so "dot.png" gets "dot.png.json".
            const std::string sidecar = target.string() + ".json";
            // If this fails, the PNG stays on disk and in the written list, but the result becomes
            // false.
            if (!WriteTextFile(sidecar, settings->dump(2) + "\n", &error)) {
                report(error);
                allWritten = false;
                continue;
            }
            if (written) written->push_back(sidecar);
        }
    }
    return allWritten;
}

}  // namespace artgen
