#pragma once
#include <iosfwd>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle by its minimum corner and size, in the space its declaration
// states (screen pixels with y up, UV, world units; see engine/math/Units.h). A negative
// width or height puts xMax left of xMin (or yMax below yMin); it is not normalised.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float value) {
        float oldXMax = xMax();
        x = value;
        width = oldXMax - x;
    }
    constexpr void SetYMin(float value) {
        float oldYMax = yMax();
        y = value;
        height = oldYMax - y;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetMin(Vector2 value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    constexpr void SetMax(Vector2 value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }
    // Moves the rectangle, keeping its size.
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    // Min edges inclusive, max edges exclusive, so tiled rects never both claim a point. With
    // allowInverse a negative width or height counts as its mirror image.
    constexpr bool Contains(Vector2 point, bool allowInverse = false) const {
        Rect r = allowInverse ? Normalized() : *this;
        return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
    }
    // True when the interiors overlap; touching edges do not count.
    constexpr bool Overlaps(Rect other, bool allowInverse = false) const {
        Rect self = allowInverse ? Normalized() : *this;
        if (allowInverse) other = other.Normalized();
        return other.xMax() > self.xMin() && other.xMin() < self.xMax() && other.yMax() > self.yMin() &&
               other.yMin() < self.yMax();
    }

    // The point at normalizedCoordinates (0..1 each, clamped) inside rectangle.
    static constexpr Vector2 NormalizedToPoint(Rect rectangle, Vector2 normalizedCoordinates) {
        return {Mathf::Lerp(rectangle.xMin(), rectangle.xMax(), normalizedCoordinates.x),
                Mathf::Lerp(rectangle.yMin(), rectangle.yMax(), normalizedCoordinates.y)};
    }
    // Where point lies inside rectangle, 0..1 each (clamped).
    static constexpr Vector2 PointToNormalized(Rect rectangle, Vector2 point) {
        return {Mathf::InverseLerp(rectangle.xMin(), rectangle.xMax(), point.x),
                Mathf::InverseLerp(rectangle.yMin(), rectangle.yMax(), point.y)};
    }

    // Exact, field by field.
    friend constexpr bool operator==(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(Rect a, Rect b) { return !(a == b); }
    // Writes "(x:..., y:..., width:..., height:...)".
    friend std::ostream& operator<<(std::ostream& out, Rect r);

private:
    constexpr Rect Normalized() const {
        return MinMaxRect(Mathf::Min(xMin(), xMax()), Mathf::Min(yMin(), yMax()), Mathf::Max(xMin(), xMax()),
                          Mathf::Max(yMin(), yMax()));
    }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
