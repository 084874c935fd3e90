/*
 * Names four directions with fixed numbers, from Up 0 to Right 3.
 */
#pragma once

namespace YolBase::GameUtils::Scripts::Basic {

enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace YolBase::GameUtils::Scripts::Basic
