#pragma once
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/RegionFlood.h"
#include "engine/render/Texture2D.h"

namespace YolBase::Core::GameTemplates::Coloring {

// Finds the light regions of a line-art texture: a pixel is a region pixel when its red byte is
// above 50 (the other channels, alpha included, are ignored).
class ImageProcessor {
public:
    explicit ImageProcessor(const engine::Texture2D& texture);
    // The constructor above, then every region into `regions` (AutoFindAllPixel).
    ImageProcessor(const engine::Texture2D& texture, std::vector<std::vector<int>>& regions);

    // Flood from a seed; the seed always joins. Indices in visiting order.
    std::vector<int> FindContinuousPixels(int startX, int startY) { return flood_.Flood(startX, startY); }
    // Every region of more than one pixel, in the order of their lowest pixel index.
    std::vector<std::vector<int>> AutoFindAllPixel();

    std::vector<int> GetNeighbors(int index) const { return flood_.GetNeighbors(index); }
    bool IsWhitePixel(int index) const { return flood_.IsRegionPixel(index); }
    bool IsVisited(int index) const { return flood_.IsVisited(index); }
    void SetVisited(int index) { flood_.SetVisited(index); }
    int GetIndex(int x, int y) const { return flood_.GetIndex(x, y); }
    int GetBitmaskIndex(int x, int y) const { return flood_.GetBitmaskIndex(x, y); }
    uint32_t GetBitmaskMask(int x, int y) const { return flood_.GetBitmaskMask(x, y); }

private:
    RegionFlood flood_;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
