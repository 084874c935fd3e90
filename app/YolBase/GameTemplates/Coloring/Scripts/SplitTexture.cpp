/*
 * Splits a picture by alpha, one NextRegion call per Step; the operation keeps the scan position
 * while the splitter holds the visited bits.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/SplitTexture.h"

namespace YolBase::Core::GameTemplates::Coloring {

SplitTexture::SplitTexture(const engine::Texture2D& texture, int threshold)
    : RegionFlood(texture, [threshold](engine::Color32 pixel) { return pixel.a > threshold; }) {}

void SplitTexture::AutoSplitOperation::Step() {
    if (done_) return;
    std::vector<int> region;
    if (owner_->NextRegion(cursor_, region)) {
        regions_.push_back(std::move(region));
    } else {
        done_ = true;
    }
}

std::vector<std::vector<int>> SplitTexture::AutoSplit() {
    AutoSplitOperation operation(*this);
    while (!operation.IsDone()) operation.Step();
    // The operation is local and ends here, so its list is moved out instead of copied.
    return std::move(operation.Result());
}

}  // namespace YolBase::Core::GameTemplates::Coloring
