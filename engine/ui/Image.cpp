/*
 * Turns a sprite and a rect into the mesh of a UI image. PopulateDraw clears the mesh, picks the
 * sprite's UV rect or the full 0..1 range, gets the target rect from DrawingRect and passes both
 * to a builder chosen by type. The builders append quads or a triangle fan. Partial fills map
 * positions and UVs from the same normalised points, so they crop the sprite instead of squeezing
 * it. Native sizing and slice borders both convert pixels to canvas units through pixelsPerUnit.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Indices are offset by the vertices already present, so several quads can share one mesh. The
// corners run from p0 along y first, then across to p1 and back.
void AddQuad(VertexHelper& vh, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color32 color) {
    const int start = vh.currentVertCount();
    vh.AddVert({p0.x, p0.y, 0.0f}, color, {uv0.x, uv0.y});
    vh.AddVert({p0.x, p1.y, 0.0f}, color, {uv0.x, uv1.y});
    vh.AddVert({p1.x, p1.y, 0.0f}, color, {uv1.x, uv1.y});
    vh.AddVert({p1.x, p0.y, 0.0f}, color, {uv1.x, uv0.y});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

// Where a ray from `c` along angle `deg` leaves the unit square (c inside or on its edge).
Vector2 SquareExit(Vector2 c, float deg) {
    const float rad = deg * Mathf::Deg2Rad;
    const Vector2 d{std::cos(rad), std::sin(rad)};
    // The huge start value means no edge found yet. Each axis offers the distance to the side the
    // ray heads for, and the nearer one wins: from (0.5, 0.5) at 0 degrees the exit is (1, 0.5).
    float t = 1e9f;
    const float EPS = 1e-6f;
    // A ray almost parallel to a side would divide by nearly zero.
    if (std::fabs(d.x) > EPS) {
        const float tx = ((d.x > 0 ? 1.0f : 0.0f) - c.x) / d.x;
        // Skips the side the start point already lies on, which is at distance zero.
        if (tx > EPS) t = std::min(t, tx);
    }
    if (std::fabs(d.y) > EPS) {
        const float ty = ((d.y > 0 ? 1.0f : 0.0f) - c.y) / d.y;
        if (ty > EPS) t = std::min(t, ty);
    }
    // No side lies ahead, as from (1, 1) at 45 degrees, so the exit is the start point itself.
    if (t > 1e8f) t = 0.0f;
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

}  // namespace

void Image::SetFillAmount(float value) {
    fillAmount_ = std::clamp(value, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Image::SetSprite(Sprite* value) {
    sprite = Ref<Sprite>(value);
    // A new sprite can change the texture as well as the mesh, so more than the vertices is marked
    // dirty.
    SetAllDirty();
}

float Image::pixelsPerUnit() const {
    const Sprite* s = sprite.get();
    const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit : 100.0f;
    // A sprite at 200 on a canvas with reference 100 gives 2, so two sprite pixels cover one
    // canvas unit. A reference of zero or less falls back to 1 instead of dividing by it.
    return reference > 0.0f ? spritePpu / reference : 1.0f;
}

void Image::SetNativeSize() {
    const Sprite* s = sprite.get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const float ppu = pixelsPerUnit();
    // Bringing the anchors together stops the rect stretching with its parent, so the size delta
    // set next is its whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width / ppu, s->rect().height / ppu});
}

Texture* Image::mainTexture() const {
    const Sprite* s = sprite.get();
    return s ? s->texture() : nullptr;
}

Rect Image::DrawingRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect(0, 0, 0, 0);
    const Sprite* s = sprite.get();
    // The zero height test also catches a missing RectTransform, whose rect is all zero, so rt can
    // be dereferenced below. It also keeps the aspect divisions from dividing by zero.
    if (!preserveAspect || !s || type == Type::Sliced || s->rect().height <= 0.0f || r.height == 0.0f) return r;
    const float spriteAspect = s->rect().width / s->rect().height;
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    // A 2:1 sprite in a 100 by 100 rect gets height 50, and with a pivot of 0.5 its bottom moves
    // up by 25.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateDraw(VertexHelper& vh) const {
    vh.Clear();
    const Sprite* s = sprite.get();
    const Rect uv = s ? s->uvRect() : Rect(0, 0, 1, 1);
    const Rect rect = DrawingRect();
    switch (type) {
        case Type::Sliced:
            // PopulateSliced dereferences the sprite without a check and relies on this test.
            // Without borders there is nothing to slice, so one quad is enough.
            if (s && s->border() != Vector4(0, 0, 0, 0)) return PopulateSliced(vh, rect, uv);
            return PopulateSimple(vh, rect, uv);
        case Type::Filled: return PopulateFilled(vh, rect, uv);
        default: return PopulateSimple(vh, rect, uv);
    }
}

void Image::PopulateSimple(VertexHelper& vh, Rect r, Rect uv) const {
    AddQuad(vh, r.min(), r.max(), uv.min(), uv.max(), color());
}

void Image::PopulateSliced(VertexHelper& vh, Rect r, Rect uv) const {
    const Sprite& s = *sprite.get();
    const Vector4 border = s.border();  // pixels: left, bottom, right, top
    const Rect px = s.rect();
    const float ppu = pixelsPerUnit();
    float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
    // A rect smaller than its borders shrinks them in proportion.
    const float w = std::fabs(r.width), h = std::fabs(r.height);
    // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5. They then meet exactly,
    // and the empty middle column is skipped below.
    if (left + right > w && left + right > 0) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0) {
        const float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The UV cuts use the original pixel borders, not the shrunk ones, so a squeezed corner still
    // shows its whole artwork. A border of 16 in a 64 pixel sprite cuts at a quarter of the UV
    // width.
    const float us[4] = {uv.xMin(), uv.xMin() + uv.width * border.x / px.width, uv.xMax() - uv.width * border.z / px.width,
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + uv.height * border.y / px.height,
                         uv.yMax() - uv.height * border.w / px.height, uv.yMax()};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter && x == 1 && y == 1) continue;
            // A zero border or a fully squeezed middle leaves cells without area, which add no
            // quad.
            if (xs[x + 1] - xs[x] == 0.0f || ys[y + 1] - ys[y] == 0.0f) continue;
            AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color());
        }
    }
}

void Image::PopulateFilled(VertexHelper& vh, Rect r, Rect uv) const {
    if (fillAmount_ <= 0.0f) return;
    const Color32 c = color();
    auto toPos = [&](Vector2 n) { return Vector2{r.x + n.x * r.width, r.y + n.y * r.height}; };
    auto toUv = [&](Vector2 n) { return Vector2{uv.x + n.x * uv.width, uv.y + n.y * uv.height}; };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 n0{0, 0}, n1{1, 1};
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        // The references pick the axis to trim, so one piece of code serves both methods. A fill
        // of 0.25 keeps 0.75 to 1 for origin 1, and 0 to 0.25 for any other origin.
        float& lo = horizontal ? n0.x : n0.y;
        float& hi = horizontal ? n1.x : n1.y;
        if (fillOrigin == 1) lo = 1.0f - fillAmount_;
        else hi = fillAmount_;
        AddQuad(vh, toPos(n0), toPos(n1), toUv(n0), toUv(n1), c);
        return;
    }
    // Radial fills work in the rect's normalised 0..1 square, so the sweep reaches a corner at the
    // same fill whatever the rect's aspect. Angles are degrees counter-clockwise from +x.
    Vector2 centre;
    float spanLow = 0, spanSize = 360;
    const int o = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        // Indexed by Origin90. Each low angle starts the quarter turn that faces into the square
        // from that corner: 0 to 90 from bottom left, 180 to 270 from top right.
        static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float lows[4] = {0, -90, 180, 90};
        centre = centres[o];
        spanLow = lows[o];
        spanSize = 90;
    } else if (fillMethod == FillMethod::Radial180) {
        // Indexed by Origin180: the pivot is the middle of an edge, and the half turn from its low
        // angle covers the inside, such as -90 to 90 from the left edge.
        static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float lows[4] = {0, -90, 180, 90};
        centre = centres[o];
        spanLow = lows[o];
        spanSize = 180;
    } else {
        static const float starts[4] = {-90, 0, 90, 180};
        centre = {0.5f, 0.5f};
        // The start direction is the origin; the span runs the way of the sweep from it.
        spanLow = fillClockwise ? starts[o] - 360.0f : starts[o];
        spanSize = 360;
    }
    const float sweep = spanSize * fillAmount_;
    float a0, a1;
    if (fillMethod == FillMethod::Radial360) {
        // A clockwise sweep ends at the start direction and grows downwards in angle. From the top
        // with a fill of 0.25, spanLow is -270, so the range is 0 to 90, the upper right quarter.
        a0 = fillClockwise ? spanLow + 360.0f - sweep : spanLow;
        a1 = a0 + sweep;
    } else if (fillClockwise) {
        // Clockwise fills are pinned to the high end of the span: half of a bottom-left quarter
        // covers 45 to 90.
        a1 = spanLow + spanSize;
        a0 = a1 - sweep;
    } else {
        a0 = spanLow;
        a1 = a0 + sweep;
    }
    std::vector<Vector2> outline;
    outline.push_back(SquareExit(centre, a0));
    struct CornerAt {
        float angle;
        Vector2 point;
    };
    std::vector<CornerAt> corners;
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        const Vector2 d = corner - centre;
        // A corner that is the centre itself has no direction to measure.
        if (d.sqrMagnitude() < 1e-8f) continue;
        // The angle is moved into the turn just above a0 so that it compares with a1. Corners
        // exactly on either end are left out, since SquareExit already supplies those points.
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        while (a <= a0) a += 360.0f;
        while (a > a0 + 360.0f) a -= 360.0f;
        if (a < a1) corners.push_back({a, corner});
    }
    // The corners were gathered in square order, but the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const CornerAt& x, const CornerAt& y) { return x.angle < y.angle; });
    for (const CornerAt& k : corners) outline.push_back(k.point);
    outline.push_back(SquareExit(centre, a1));

    const int start = vh.currentVertCount();
    vh.AddVert({toPos(centre).x, toPos(centre).y, 0.0f}, c, toUv(centre));
    for (Vector2 n : outline) vh.AddVert({toPos(n).x, toPos(n).y, 0.0f}, c, toUv(n));
    // Neighbouring outline points form a triangle with the centre, so three points give two
    // triangles.
    for (int i = 0; i + 1 < int(outline.size()); ++i) vh.AddTriangle(start, start + 1 + i, start + 2 + i);
}

}  // namespace engine::ui

// The numbers repeat the values declared in the enum and must change with them.
ENGINE_REFLECT_ENUM(engine::ui::Image::Type, "engine.Image.Type",
                    {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
ENGINE_REFLECT_ENUM(engine::ui::Image::FillMethod, "engine.Image.FillMethod",
                    {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});

ENGINE_REFLECT(engine::ui::Image, "engine.Image") {
    using T = engine::ui::Image;
    type.Base<engine::MaskableGraphic>();
    type.Field("sprite", &T::sprite);
    type.Field("type", &T::type);
    type.Field("preserveAspect", &T::preserveAspect);
    type.Field("fillCenter", &T::fillCenter);
    type.Field("fillMethod", &T::fillMethod);
    type.Field("fillOrigin", &T::fillOrigin);
    type.Field("fillClockwise", &T::fillClockwise);
    // Registered with its setter, so a reflected write is clamped and marks the vertices dirty.
    type.Property("fillAmount", &T::fillAmount, &T::SetFillAmount);
    type.Method("SetNativeSize", &T::SetNativeSize);
}
