/*
 * Switches its own game object on and off with the snow setting. Start finds the scene's handler,
 * subscribes to both of its events and applies the stored state; OnDestroy undoes the
 * subscriptions.
 */
#include "app/Zavrin/Modules/ChristmasSnowHandler/ChristmasSnowObject.h"

#include "app/Zavrin/Modules/ChristmasSnowHandler/ChristmasSnowHandler.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::ChristmasSnowHandler {

void ChristmasSnowObject::Start() {
    if (auto* handler = engine::Object::FindObjectOfType<ChristmasSnowHandler>()) {
        handler_ = handler;
        enabledListener_ = handler->onSnowEnabled.AddListener(*this, [this] { EnableSnow(); });
        disabledListener_ = handler->onSnowDisabled.AddListener(*this, [this] { DisableSnow(); });
    }
    // Read straight from the stored setting, so the object is right even with no handler in the
    // scene or when the handler raised its first event before this subscription.
    gameObject().SetActive(ChristmasSnowHandler::IsSnowEnabled());
}

void ChristmasSnowObject::OnDestroy() {
    // The handler may be destroyed first; then there is nothing left to unsubscribe from.
    if (ChristmasSnowHandler* handler = handler_.get()) {
        handler->onSnowEnabled.RemoveListener(enabledListener_);
        handler->onSnowDisabled.RemoveListener(disabledListener_);
    }
    handler_.Reset();
}

void ChristmasSnowObject::EnableSnow() {
    gameObject().SetActive(true);
}
void ChristmasSnowObject::DisableSnow() {
    gameObject().SetActive(false);
}

ENGINE_REFLECT(ChristmasSnowObject, "Zavrin.Modules.ChristmasSnowHandler.ChristmasSnowObject") {
    type.Base<engine::Behaviour>();
    type.Method("EnableSnow", &ChristmasSnowObject::EnableSnow);
    type.Method("DisableSnow", &ChristmasSnowObject::DisableSnow);
}

}  // namespace Zavrin::Modules::ChristmasSnowHandler
