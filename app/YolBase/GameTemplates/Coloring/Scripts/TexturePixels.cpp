/*
 * Converts between pixel indices, picture columns and rows, and world points, with fallbacks for
 * empty regions and unusable sizes.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/TexturePixels.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace YolBase::Core::GameTemplates::Coloring {

namespace {

// Rounds half to even and keeps the value inside int range, so no NaN or huge value reaches the
// integer conversion.
int RoundedPixel(float value) {
    if (!std::isfinite(value)) return 0;
    const float rounded = engine::Mathf::Round(value);
    return static_cast<int>(std::clamp(rounded, -1.0e9f, 1.0e9f));
}

}  // namespace

void TexturePixels::Bounds(const std::vector<int>& region, int width, engine::Vector2Int& bottomLeft,
                           engine::Vector2Int& topRight) {
    if (region.empty() || width <= 0) {
        bottomLeft = topRight = {0, 0};
        return;
    }
    // Starts from the first pixel so no sentinel is needed: with width 5, indices 7 and 11 are (2,
    // 1) and (1, 2), giving corners (1, 1) and (2, 2).
    int minX = region[0] % width, maxX = minX, minY = region[0] / width, maxY = minY;
    for (int index : region) {
        const int x = index % width, y = index / width;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    bottomLeft = {minX, minY};
    topRight = {maxX, maxY};
}

engine::Vector2Int TexturePixels::WorldToPixel(engine::Vector2 p, engine::Vector2 centre, float boundsWidth,
                                               int width, int height) {
    float scale = static_cast<float>(width) / boundsWidth;
    // The negated test also catches a NaN width.
    if (!std::isfinite(scale) || !(boundsWidth > 0.0f)) scale = 0.0f;
    // One scale serves both axes. With width 100 and bounds 2 wide, an offset of 1 gives 50 + 50 =
    // 100, one past the last column, so callers need Inside before indexing.
    return {RoundedPixel((p.x - centre.x) * scale) + width / 2,
            RoundedPixel((p.y - centre.y) * scale) + height / 2};
}

}  // namespace YolBase::Core::GameTemplates::Coloring
