/*
 * Holds back touches by showing a panel, and reads the panel's own active flag back as the state,
 * so there is no second flag to keep in step.
 */
#include "app/Zavrin/TouchBlockHandler.h"

#include "engine/reflect/TypeRegistry.h"

namespace Zavrin {

void TouchBlockHandler::Start() { BlockTouch(false); }

void TouchBlockHandler::BlockTouch(bool value) {
    if (engine::GameObject* panel = touchBlockPanel.get()) panel->SetActive(value);
}

bool TouchBlockHandler::IsTouchEnabled() const {
    engine::GameObject* panel = touchBlockPanel.get();
    // Without a panel nothing can block, so touch counts as enabled.
    return !panel || !panel->activeSelf();
}

ENGINE_REFLECT(TouchBlockHandler, "Zavrin.TouchBlockHandler") {
    type.Base<engine::Behaviour>();
    type.Field("touchBlockPanel", &TouchBlockHandler::touchBlockPanel);
    type.Method("BlockTouch", &TouchBlockHandler::BlockTouch);
}

}  // namespace Zavrin
