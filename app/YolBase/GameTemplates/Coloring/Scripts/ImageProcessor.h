#pragma once
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/RegionFlood.h"
#include "engine/render/Texture2D.h"

namespace YolBase::Core::GameTemplates::Coloring {

// Finds the light regions of a line-art texture: a pixel is a region pixel when its red byte is
// above 50 (the other channels, alpha included, are ignored).
class ImageProcessor : private RegionFlood {
public:
    explicit ImageProcessor(const engine::Texture2D& texture);
    // The constructor above, then every region into `regions` (AutoFindAllPixel).
    ImageProcessor(const engine::Texture2D& texture, std::vector<std::vector<int>>& regions);

    // Flood from a seed; the seed always joins. Indices in visiting order.
    std::vector<int> FindContinuousPixels(int startX, int startY) { return Flood(startX, startY); }
    // Every region of more than one pixel, in the order of their lowest pixel index.
    std::vector<std::vector<int>> AutoFindAllPixel();

    bool IsWhitePixel(int index) const { return IsRegionPixel(index); }
    using RegionFlood::GetBitmaskIndex, RegionFlood::GetBitmaskMask, RegionFlood::GetIndex,
        RegionFlood::GetNeighbors, RegionFlood::IsVisited, RegionFlood::SetVisited;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
