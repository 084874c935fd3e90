#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace YolBase::Core::GameTemplates::Maze {

// The six pipe pieces. A corner is named after the corner of a box it looks like: TopLeft joins
// the right and bottom sides of a cell, TopRight the left and bottom, BottomLeft the right and
// top, BottomRight the left and top.
struct MazeSprites {
    engine::Ref<engine::Sprite> TopLeft;
    engine::Ref<engine::Sprite> TopRight;
    engine::Ref<engine::Sprite> BottomLeft;
    engine::Ref<engine::Sprite> BottomRight;
    engine::Ref<engine::Sprite> Horizontal;
    engine::Ref<engine::Sprite> Vertical;
};

}  // namespace YolBase::Core::GameTemplates::Maze
