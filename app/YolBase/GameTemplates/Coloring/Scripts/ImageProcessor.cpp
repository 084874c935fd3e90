#include "app/YolBase/GameTemplates/Coloring/Scripts/ImageProcessor.h"

namespace YolBase::Core::GameTemplates::Coloring {

namespace {

std::vector<int> RedMap(const engine::Texture2D& texture) {
    const engine::Image& image = texture.image();
    std::vector<int> map(static_cast<size_t>(image.Width()) * image.Height(), 0);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            map[static_cast<size_t>(x) + static_cast<size_t>(y) * image.Width()] =
                image.GetPixelUnchecked(x, y).r > 50 ? 1 : 0;
        }
    }
    return map;
}

}  // namespace

ImageProcessor::ImageProcessor(const engine::Texture2D& texture)
    : flood_(RedMap(texture), texture.width(), texture.height()) {}

ImageProcessor::ImageProcessor(const engine::Texture2D& texture, std::vector<std::vector<int>>& regions)
    : ImageProcessor(texture) {
    regions = AutoFindAllPixel();
}

std::vector<std::vector<int>> ImageProcessor::AutoFindAllPixel() {
    std::vector<std::vector<int>> regions;
    int cursor = 0;
    std::vector<int> region;
    while (flood_.NextRegion(cursor, region)) regions.push_back(std::move(region));
    return regions;
}

}  // namespace YolBase::Core::GameTemplates::Coloring
