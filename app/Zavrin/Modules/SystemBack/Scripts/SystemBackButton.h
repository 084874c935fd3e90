#pragma once
#include "engine/core/Behaviour.h"

namespace Zavrin::Modules::SystemBack::Scripts {

// The visible twin of the back key for scenes that register no back action of their own (the 3D
// game scenes): a click runs the scene action in force, the one of the screen that opened them.
class SystemBackButton : public engine::Behaviour {
public:
    // Does nothing while no scene action is registered; logged.
    void OnBackButtonClicked();
};

}  // namespace Zavrin::Modules::SystemBack::Scripts
