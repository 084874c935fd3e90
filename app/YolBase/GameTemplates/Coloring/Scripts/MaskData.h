#pragma once
#include <unordered_set>
#include <vector>

#include "engine/math/Vector2Int.h"

namespace YolBase::Core::GameTemplates::Coloring {

// One colourable region of a picture. Pixel indices are column + row * width, row 0 at the bottom.
// The empty record means that no region is current.
struct MaskData {
    int MaskIndex = 0;
    engine::Vector2Int BottomLeft;     // smallest column and row
    engine::Vector2Int TopRight;       // largest column and row, inclusive
    std::vector<int> WhitePixelsList;  // in flood order
    std::unordered_set<int> WhitePixelsHashSet;

    bool Empty() const { return WhitePixelsList.empty() && MaskIndex == 0; }
};

}  // namespace YolBase::Core::GameTemplates::Coloring
