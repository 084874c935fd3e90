#include "app/YolBase/GameTemplates/Coloring/Scripts/SplitTexture.h"

namespace YolBase::Core::GameTemplates::Coloring {

namespace {

std::vector<int> AlphaMap(const engine::Texture2D& texture, int threshold) {
    const engine::Image& image = texture.image();
    std::vector<int> map(static_cast<size_t>(image.Width()) * image.Height(), 0);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            map[static_cast<size_t>(x) + static_cast<size_t>(y) * image.Width()] =
                image.GetPixelUnchecked(x, y).a > threshold ? 1 : 0;
        }
    }
    return map;
}

}  // namespace

SplitTexture::SplitTexture(const engine::Texture2D& texture, int threshold)
    : flood_(AlphaMap(texture, threshold), texture.width(), texture.height()) {}

void SplitTexture::AutoSplitOperation::Step() {
    if (done_) return;
    std::vector<int> region;
    if (owner_->flood_.NextRegion(cursor_, region)) {
        regions_.push_back(std::move(region));
    } else {
        done_ = true;
    }
}

std::vector<std::vector<int>> SplitTexture::AutoSplit() {
    AutoSplitOperation operation(*this);
    while (!operation.IsDone()) operation.Step();
    return std::move(operation.Result());
}

}  // namespace YolBase::Core::GameTemplates::Coloring
