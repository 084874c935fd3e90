/*
 * Starts one drag task from a list by its index, after checking that the index names a task that
 * is set.
 */
#include "app/bakery/DraggingGameHandler.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

void DraggingGameHandler::LoadDraggingGame(int index) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge number. With
    // three tasks, 0 to 2 pass.
    if (index < 0 || index >= int(_draggingGames.size()) || !_draggingGames[size_t(index)]) {
        engine::Log::Error("DraggingGameHandler: no drag task at index " + std::to_string(index) + " of " +
                           std::to_string(_draggingGames.size()));
        return;
    }
    _draggingGames[size_t(index)]->Initialize();
}

ENGINE_REFLECT(DraggingGameHandler, "Bakery.DraggingGameHandler") {
    using T = DraggingGameHandler;
    type.Base<engine::Behaviour>();
    type.Field("_draggingGames", &T::_draggingGames);
    type.Method("LoadDraggingGame", &T::LoadDraggingGame);
}

}  // namespace Bakery
