#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace YolBase::Core::GameTemplates::Coloring {

// The flood fill both region finders share: a map with one int per pixel (1 = region pixel), one
// visited bit per pixel (the most significant bit of word i / 32 is the lowest index) and a
// first-in first-out queue. Neighbours are taken left, right, below, above, inside the picture.
class RegionFlood {
public:
    RegionFlood() = default;
    RegionFlood(std::vector<int> map, int width, int height);
    // The map of `texture`: 1 where `isRegion` (a test of one engine::Color32) holds.
    template <class IsRegion>
    RegionFlood(const engine::Texture2D& texture, IsRegion isRegion)
        : RegionFlood(MapOf(texture.image(), isRegion), texture.width(), texture.height()) {}

    // Floods from a seed, which always joins (its map value and bit are not tested). A seed
    // outside the picture gives an empty region.
    std::vector<int> Flood(int startX, int startY);
    // The next region of more than one pixel, scanning seeds from `cursor` upwards; false when
    // the scan is through. `cursor` is left after the seed.
    bool NextRegion(int& cursor, std::vector<int>& region);

    std::vector<int> GetNeighbors(int index) const;
    bool IsRegionPixel(int index) const { return map_[static_cast<size_t>(index)] == 1; }
    bool IsVisited(int index) const {
        return (visited_[static_cast<size_t>(index) / 32] & (0x80000000u >> (index % 32))) != 0;
    }
    void SetVisited(int index) { visited_[static_cast<size_t>(index) / 32] |= 0x80000000u >> (index % 32); }
    int GetIndex(int x, int y) const { return x + y * width_; }
    int GetBitmaskIndex(int x, int y) const { return GetIndex(x, y) / 32; }
    uint32_t GetBitmaskMask(int x, int y) const { return 0x80000000u >> (GetIndex(x, y) % 32); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<int>& map() const { return map_; }
    const std::vector<uint32_t>& visited() const { return visited_; }

private:
    template <class IsRegion>
    static std::vector<int> MapOf(const engine::Image& image, IsRegion isRegion) {
        std::vector<int> map(static_cast<size_t>(image.Width()) * image.Height(), 0);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                map[static_cast<size_t>(x) + static_cast<size_t>(y) * image.Width()] =
                    isRegion(image.GetPixelUnchecked(x, y)) ? 1 : 0;
            }
        }
        return map;
    }

    std::vector<int> map_;
    std::vector<uint32_t> visited_;
    std::vector<int> queue_;  // reused ring of the flood
    int width_ = 0;
    int height_ = 0;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
