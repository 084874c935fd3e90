/*
 * Ties the panel's lifetime to the store handler: creation requests a build and registers the
 * panel, destruction clears the tiles and unregisters it.
 */
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreCanvas.h"

#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreHandler.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace Zavrin::Modules::LurraStore::NEW {

void LurraStoreCanvas::Awake() {
    engine::Log::Info("LurraStoreCanvas created");
    LurraStoreHandler* handler = LurraStoreHandler::Instance();
    if (!handler) {
        engine::Log::Info("LurraStoreCanvas: no store handler; the store stays hidden");
        return;
    }
    handler->LoadStore();
    handler->SetStoreCanvas(this);
}

void LurraStoreCanvas::OnDestroy() {
    // The handler may already be gone at this point, and then there is nothing to unregister from.
    LurraStoreHandler* handler = LurraStoreHandler::Instance();
    if (!handler) return;
    // Must come before RemoveStoreCanvas: DestroyStore finds the tiles through the registered
    // panel, and with that reference cleared it would return without removing them.
    handler->DestroyStore();
    handler->RemoveStoreCanvas();
}

ENGINE_REFLECT(LurraStoreCanvas, "Zavrin.Modules.LurraStore.NEW.LurraStoreCanvas") {
    using T = LurraStoreCanvas;
    type.Base<engine::Behaviour>();
    type.Field("showButton", &T::showButton);
    type.Field("hideButton", &T::hideButton);
    type.Field("canvas", &T::canvas);
    type.Field("content", &T::content);
}

}  // namespace Zavrin::Modules::LurraStore::NEW
