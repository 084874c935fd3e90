#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace YolBase::Core::Scripts {

// A development aid for scripted runs until the menus can reach the game scene: the digit key n
// (1 to 9) writes gameNames[n - 1] into the selection record, as the selection screen does for
// a 2D game (game index -1), and opens the game scene behind the curtain. Nothing else reads it.
class DebugGameLauncher : public engine::Behaviour {
public:
    std::vector<std::string> gameNames;

    void Update() override;
    // Writes the choice and switches; an index outside gameNames is logged and ignored.
    void Launch(int index);
};

}  // namespace YolBase::Core::Scripts
