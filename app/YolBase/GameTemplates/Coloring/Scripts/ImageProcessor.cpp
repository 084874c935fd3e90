/*
 * Turns a texture's red channel into a region map and gathers the regions by calling NextRegion
 * until it reports the end.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/ImageProcessor.h"

namespace YolBase::Core::GameTemplates::Coloring {

ImageProcessor::ImageProcessor(const engine::Texture2D& texture)
    : RegionFlood(texture, [](engine::Color32 pixel) { return pixel.r > 50; }) {}

ImageProcessor::ImageProcessor(const engine::Texture2D& texture, std::vector<std::vector<int>>& regions)
    : ImageProcessor(texture) {
    regions = AutoFindAllPixel();
}

std::vector<std::vector<int>> ImageProcessor::AutoFindAllPixel() {
    std::vector<std::vector<int>> regions;
    // Visited bits outlive the call, so a second full scan finds no region.
    int cursor = 0;
    std::vector<int> region;
    while (NextRegion(cursor, region)) regions.push_back(std::move(region));
    return regions;
}

}  // namespace YolBase::Core::GameTemplates::Coloring
