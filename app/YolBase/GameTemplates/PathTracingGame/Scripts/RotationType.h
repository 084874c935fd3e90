#pragma once

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

// How a tracing character turns along its path.
enum class RotationType { NoRotation = 0, RotateWithPath = 1, LimitedRotation = 2 };

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
