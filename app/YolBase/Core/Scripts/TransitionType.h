#pragma once

namespace YolBase::Core::Scripts {

// The ordered driver's curtain moves: In closes it, Out opens it and then starts the mini-game.
enum class TransitionType { In = 0, Out = 1 };

}  // namespace YolBase::Core::Scripts
