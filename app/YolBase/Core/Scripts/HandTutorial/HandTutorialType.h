/*
 * Selects which branch of HandTutorialHandler::PlayTutorial handles a hint step.
 */
#pragma once

namespace YolBase::Core::Hand_Tutorial::Scripts {

enum class HandTutorialType { Tap = 0, Drag = 1 };

}  // namespace YolBase::Core::Hand_Tutorial::Scripts
