#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"

namespace YolBase::Core::GameTemplates::Coloring {

// Picture-pixel arithmetic the coloring components share. Pixel index = column + row * width,
// row 0 at the bottom.
class TexturePixels {
public:
    static bool Inside(engine::Vector2Int p, int width, int height) {
        return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
    }
    // Smallest and largest column and row of a region ((0, 0) both for an empty one).
    static void Bounds(const std::vector<int>& region, int width, engine::Vector2Int& bottomLeft,
                       engine::Vector2Int& topRight);
    // The pixel under world point p of a picture centred at `centre` whose world bounds are
    // `boundsWidth` wide: the offset times width / boundsWidth, rounded half to even, plus half the
    // size (integer halves). Zero-width or broken bounds map every point to the centre pixel.
    static engine::Vector2Int WorldToPixel(engine::Vector2 p, engine::Vector2 centre, float boundsWidth,
                                           int width, int height);
};

}  // namespace YolBase::Core::GameTemplates::Coloring
