#pragma once
#include <iosfwd>

#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2Int.h"

namespace engine {

// An integer rectangle by its minimum corner and size: pixel regions of a texture (row 0 at
// the bottom), tile areas. Converts implicitly to Rect.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    constexpr RectInt(Vector2Int position, Vector2Int size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    constexpr operator Rect() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                static_cast<float>(height)};
    }

    constexpr int xMin() const { return Mathf::Min(x, x + width); }
    constexpr int yMin() const { return Mathf::Min(y, y + height); }
    constexpr int xMax() const { return Mathf::Max(x, x + width); }
    constexpr int yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2Int position() const { return {x, y}; }
    constexpr Vector2Int size() const { return {width, height}; }
    constexpr Vector2Int min() const { return {xMin(), yMin()}; }
    constexpr Vector2Int max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr void SetMinMax(Vector2Int minPosition, Vector2Int maxPosition) {
        x = minPosition.x;
        y = minPosition.y;
        width = maxPosition.x - minPosition.x;
        height = maxPosition.y - minPosition.y;
    }

    // Min edges inclusive, max edges exclusive: a 4x4 rect contains cells 0..3.
    constexpr bool Contains(Vector2Int position) const {
        return position.x >= xMin() && position.x < xMax() && position.y >= yMin() && position.y < yMax();
    }
    constexpr bool Overlaps(RectInt other) const {
        return other.xMin() < xMax() && other.xMax() > xMin() && other.yMin() < yMax() &&
               other.yMax() > yMin();
    }
    // Shrinks this rect to lie inside bounds (empty when they do not overlap).
    constexpr void ClampToBounds(RectInt bounds) {
        int minX = Mathf::Clamp(xMin(), bounds.xMin(), bounds.xMax());
        int minY = Mathf::Clamp(yMin(), bounds.yMin(), bounds.yMax());
        int maxX = Mathf::Clamp(xMax(), bounds.xMin(), bounds.xMax());
        int maxY = Mathf::Clamp(yMax(), bounds.yMin(), bounds.yMax());
        SetMinMax({minX, minY}, {maxX, maxY});
    }

    friend constexpr bool operator==(RectInt a, RectInt b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(RectInt a, RectInt b) { return !(a == b); }
    // Writes "(x:..., y:..., width:..., height:...)".
    friend std::ostream& operator<<(std::ostream& out, RectInt r);
};

}  // namespace engine
