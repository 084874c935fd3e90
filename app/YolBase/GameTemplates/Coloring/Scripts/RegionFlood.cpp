/*
 * Flood turns a seed into the list of pixels connected to it, and NextRegion walks the map in
 * index order to pick seeds for it. Both share the visited bits, which stay set between calls, so
 * a pixel claimed by one region cannot be reached by a later one.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/RegionFlood.h"

namespace YolBase::Core::GameTemplates::Coloring {

RegionFlood::RegionFlood(std::vector<int> map, int width, int height)
    : map_(std::move(map)), width_(width), height_(height) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    map_.resize(pixels, 0);
    // Rounds up to whole 32-bit words: 33 pixels need (33 + 31) / 32 = 2.
    visited_.assign((pixels + 31) / 32, 0u);
}

std::vector<int> RegionFlood::GetNeighbors(int index) const {
    std::vector<int> out;
    const int x = index % width_, y = index / width_;
    if (x > 0) out.push_back(index - 1);
    if (x + 1 < width_) out.push_back(index + 1);
    if (y > 0) out.push_back(index - width_);
    if (y + 1 < height_) out.push_back(index + width_);
    return out;
}

std::vector<int> RegionFlood::Flood(int startX, int startY) {
    std::vector<int> result;
    if (startX < 0 || startY < 0 || startX >= width_ || startY >= height_) return result;
    const int seed = GetIndex(startX, startY);
    SetVisited(seed);
    // The queue only grows while a flood runs, so a plain vector with a read cursor is a FIFO.
    queue_.clear();
    queue_.push_back(seed);
    size_t head = 0;
    auto visit = [this](int n) {
        if (map_[static_cast<size_t>(n)] == 1 && !IsVisited(n)) {
            // Marked when queued, not when read; otherwise two neighbours could queue the same
            // pixel and it would appear twice in the region.
            SetVisited(n);
            queue_.push_back(n);
        }
    };
    while (head < queue_.size()) {
        const int index = queue_[head++];
        result.push_back(index);
        const int x = index % width_, y = index / width_;
        if (x > 0) visit(index - 1);
        if (x + 1 < width_) visit(index + 1);
        if (y > 0) visit(index - width_);
        if (y + 1 < height_) visit(index + width_);
    }
    return result;
}

bool RegionFlood::NextRegion(int& cursor, std::vector<int>& region) {
    const int pixels = width_ * height_;
    while (cursor < pixels) {
        const int index = cursor++;
        if (IsVisited(index) || map_[static_cast<size_t>(index)] != 1) continue;
        std::vector<int> found = Flood(index % width_, index / width_);
        // A lone pixel is dropped but keeps its visited bit, and the scan moves on to the next
        // seed.
        if (found.size() > 1) {
            region = std::move(found);
            return true;
        }
    }
    return false;
}

}  // namespace YolBase::Core::GameTemplates::Coloring
