#pragma once
#include <vector>

#include "app/bakery/CookingDragSetup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Bakery {

// The drag tasks of one cooking scene, armed by index from the animator's states.
class DraggingGameHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<CookingDragSetup>> _draggingGames;

    // An index outside the list is a scene data error: logged, nothing armed.
    void LoadDraggingGame(int index);
};

}  // namespace Bakery
