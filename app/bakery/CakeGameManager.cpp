/*
 * Shows a character cake's chosen head, dress and plate, and passes finished objects between steps
 * through the sequence's pool. Start has to run before the load and save calls, since it finds the
 * sequence handler they use; without one they do nothing. SaveIcingObject in one step must come
 * before LoadIcing in a later one, as both use the same key.
 */
#include "app/bakery/CakeGameManager.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/bakery/CakeStepHelpers.h"
#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

// Repeats the header's initial values; change both together, or a run after a reset starts with
// other choices than the first.
ENGINE_STATICS_RESET(CakeGameManager) {
    CakeGameManager::HeadIndex = 3;
    CakeGameManager::DressIndex = 0;
    CakeGameManager::CakePlateIndex = 0;
}

void CakeGameManager::Start() {
    gameSequenceHandler = helpers::FindSequenceHandler(*this);
    spriteRendererGroup = GetComponent<YolBase::GameUtils::Scripts::SpriteRendererGroup>();
}

void CakeGameManager::InitializeCake() {
    helpers::ShowBySiblingIndex(headList, HeadIndex);
    helpers::ShowBySiblingIndex(dressList, DressIndex);
    helpers::ShowBySiblingIndex(CakePlateList, CakePlateIndex);
}

// Keeps the sprite the renderer shows now; a later change to the renderer is not followed.
void CakeGameManager::SelectSprite(engine::SpriteRenderer& renderer) {
    icingSpriteSelected = renderer.sprite;
}

void CakeGameManager::LoadStickers() {
    helpers::TakeObject(gameSequenceHandler.get(), helpers::DECORATION_COMPLETED_KEY, transform(),
                        engine::Vector3::zero, engine::Vector3::one);
}

void CakeGameManager::LoadIcing() {
    // Nothing was stored under the key, so this object has no new children and the group can stay
    // as it is.
    if (!helpers::TakeObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, transform(),
                             engine::Vector3::zero, engine::Vector3::one))
        return;
    // Has to follow the take: the group collects from the children, and the icing is one of them
    // only after it has been re-parented.
    if (auto* group = spriteRendererGroup.get()) group->PopulateSpriteRenderersWithChildren();
}

void CakeGameManager::SaveIcingObject() {
    helpers::PutObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, icingObject.get());
}

ENGINE_REFLECT(CakeGameManager, "Bakery.CakeGameManager") {
    using T = CakeGameManager;
    type.Base<CakePaintStep>();
    type.Field("icingSpriteSelected", &T::icingSpriteSelected);
    type.Field("headList", &T::headList);
    type.Field("dressList", &T::dressList);
    type.Field("CakePlateList", &T::CakePlateList);
    type.Field("icingObject", &T::icingObject);
    type.Method("InitializeCake", &T::InitializeCake);
    type.Method("SelectSprite", &T::SelectSprite);
    type.Method("LoadStickers", &T::LoadStickers);
    type.Method("LoadIcing", &T::LoadIcing);
    type.Method("SaveIcingObject", &T::SaveIcingObject);
    type.Method("set_HeadIndex", &T::set_HeadIndex);
    type.Method("set_DressIndex", &T::set_DressIndex);
    type.Method("set_CakePlateIndex", &T::set_CakePlateIndex);
}

}  // namespace Bakery
