#pragma once
#include "engine/math/Vector3.h"

namespace YolBase::Core::GameTemplates::JigsawPuzzleParts {

// Where a piece of the parts jigsaw shows up: local placement, Euler angles in degrees.
struct LocalPositionRotationAndScale {
    engine::Vector3 LocalPosition;
    engine::Vector3 LocalRotation;
    engine::Vector3 LocalScale{1, 1, 1};
};

}  // namespace YolBase::Core::GameTemplates::JigsawPuzzleParts
