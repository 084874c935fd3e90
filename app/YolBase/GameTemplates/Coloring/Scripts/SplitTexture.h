#pragma once
#include <memory>
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/RegionFlood.h"
#include "engine/render/Texture2D.h"

namespace YolBase::Core::GameTemplates::Coloring {

// Finds the regions of a multi-region picture: a pixel is a region pixel when its alpha byte is
// above the threshold. The automatic scan runs in slices, one region per Step call, so the frame
// loop can spread it over frames.
class SplitTexture : private RegionFlood {
public:
    SplitTexture(const engine::Texture2D& texture, int threshold);

    // Flood from a seed; the seed always joins (a seed outside the picture gives no pixel).
    std::vector<int> Split(int startX, int startY) { return Flood(startX, startY); }

    // The automatic scan as an asynchronous operation polled by its caller: each Step finds at
    // most one more region of more than one pixel. IsDone turns true once the scan is through.
    class AutoSplitOperation {
    public:
        explicit AutoSplitOperation(SplitTexture& owner) : owner_(&owner) {}
        void Step();
        bool IsDone() const { return done_; }
        std::vector<std::vector<int>>& Result() { return regions_; }

    private:
        SplitTexture* owner_;  // the splitter, which must outlive the operation
        int cursor_ = 0;
        bool done_ = false;
        std::vector<std::vector<int>> regions_;
    };
    // Starts the scan; call Step once per frame until IsDone.
    std::unique_ptr<AutoSplitOperation> AutoSplitAsync() {
        return std::make_unique<AutoSplitOperation>(*this);
    }
    // The whole scan at once (tests and tools).
    std::vector<std::vector<int>> AutoSplit();

    bool IsValid(int index) const { return IsRegionPixel(index); }
    using RegionFlood::GetBitmaskIndex, RegionFlood::GetBitmaskMask, RegionFlood::GetIndex,
        RegionFlood::GetNeighbors, RegionFlood::IsVisited, RegionFlood::SetVisited;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
