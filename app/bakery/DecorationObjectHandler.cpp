/*
 * Puts a picked sticker's picture on the slots whose category matches. Each matching slot gets a
 * routine of its own, which loads the sprite by name, waits for it and passes it to the slot.
 */
#include "app/bakery/DecorationObjectHandler.h"

#include <memory>

#include "app/bakery/DecorationPart.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace Bakery {

void DecorationObjectHandler::UpdatePart(SubUiContainer partInfo, CategoryList category) {
    engine::Log::Info(gameObject().name);
    for (const auto& part : PartsList) {
        DecorationPart* slot = part.get();
        if (!slot) continue;
        engine::Log::Info(std::string(CategoryName(slot->PartCategory)) + "---- PArt Category " +
                          CategoryName(category) + "---- Category ");
        if (slot->PartCategory == category) StartRoutine(UpdateSprite(part, partInfo));
    }
}

// Both parameters are taken by value because the routine outlives the call that started it;
// references could dangle after the wait.
engine::Routine DecorationObjectHandler::UpdateSprite(engine::Ref<DecorationPart> partsInstance,
                                                      SubUiContainer partInfo) {
    // Shared with the callback, so the place it writes to exists even if the routine has ended
    // first.
    auto loaded = std::make_shared<engine::Ref<engine::Sprite>>();
    auto load = NEL::AssetCatalogHelper::AssetCatalogHelper::Instance().LoadAsset<engine::Sprite>(
        partInfo.ObjectSpriteName(), [loaded](engine::Sprite* sprite) { *loaded = sprite; });
    if (load) co_await load;
    // Looked up only after the wait, as the slot may have been destroyed during the load.
    if (DecorationPart* slot = partsInstance.get()) slot->spawnPart(loaded->get());
}

ENGINE_REFLECT(DecorationObjectHandler, "Bakery.DecorationObjectHandler") {
    using T = DecorationObjectHandler;
    type.Base<engine::Behaviour>();
    type.Field("PartsList", &T::PartsList);
    type.Field("_isTutorialShown", &T::_isTutorialShown);
    type.Field("handtutorialObject", &T::handtutorialObject);
    type.Field("cakeCollider", &T::cakeCollider);
}

}  // namespace Bakery
