#include "app/bakery/CakeGameManager.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/bakery/CakeStepHelpers.h"
#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/paint/PaintManager.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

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

void CakeGameManager::SelectSprite(engine::SpriteRenderer& renderer) {
    icingSpriteSelected = renderer.sprite;
}

void CakeGameManager::GetSelectedSprite(engine::SpriteRenderer& renderer) {
    currentSelectedSprite = renderer.sprite;
}

void CakeGameManager::SetSelectedSprite(engine::SpriteRenderer& renderer) {
    if (engine::Sprite* sprite = currentSelectedSprite.get()) renderer.SetSprite(sprite);
}

void CakeGameManager::LoadStickers() {
    helpers::TakeObject(gameSequenceHandler.get(), helpers::DECORATION_COMPLETED_KEY, transform(),
                        engine::Vector3::zero, engine::Vector3::one);
}

void CakeGameManager::LoadIcing() {
    if (!helpers::TakeObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, transform(),
                             engine::Vector3::zero, engine::Vector3::one))
        return;
    if (auto* group = spriteRendererGroup.get()) group->PopulateSpriteRenderersWithChildren();
}

void CakeGameManager::SaveIcingObject() {
    helpers::PutObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, icingObject.get());
}

void CakeGameManager::SetCurrentPaintManager(libs::paint::PaintManager* paintManager) {
    currentPaintManager = paintManager;
}

void CakeGameManager::SetCurrentBrushSetter(
    YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter) {
    currentBrushSetter = brushSetter;
}

void CakeGameManager::SetBrushTexture(engine::Object* source) {
    helpers::SetBrushTexture(currentBrushSetter.get(), source);
}

void CakeGameManager::ClearPaintedTexture() {
    helpers::ClearPaintedTexture(currentPaintManager.get());
}

void CakeGameManager::EnablePainting() {
    helpers::SetPainting(currentPaintManager.get(), true);
}

void CakeGameManager::DisablePainting() {
    helpers::SetPainting(currentPaintManager.get(), false);
}

ENGINE_REFLECT(CakeGameManager, "Bakery.CakeGameManager") {
    using T = CakeGameManager;
    type.Base<engine::Behaviour>();
    type.Field("icingSpriteSelected", &T::icingSpriteSelected);
    type.Field("headList", &T::headList);
    type.Field("dressList", &T::dressList);
    type.Field("CakePlateList", &T::CakePlateList);
    type.Field("icingObject", &T::icingObject);
    type.Field("currentPaintManager", &T::currentPaintManager);
    type.Field("currentBrushSetter", &T::currentBrushSetter);
    type.Method("InitializeCake", &T::InitializeCake);
    type.Method("SelectSprite", &T::SelectSprite);
    type.Method("GetSelectedSprite", &T::GetSelectedSprite);
    type.Method("SetSelectedSprite", &T::SetSelectedSprite);
    type.Method("LoadStickers", &T::LoadStickers);
    type.Method("LoadIcing", &T::LoadIcing);
    type.Method("SaveIcingObject", &T::SaveIcingObject);
    type.Method("SetCurrentPaintManager", &T::SetCurrentPaintManager);
    type.Method("SetCurrentBrushSetter", &T::SetCurrentBrushSetter);
    type.Method("SetBrushTexture", &T::SetBrushTexture);
    type.Method("ClearPaintedTexture", &T::ClearPaintedTexture);
    type.Method("EnablePainting", &T::EnablePainting);
    type.Method("DisablePainting", &T::DisablePainting);
    type.Method("set_HeadIndex", &T::set_HeadIndex);
    type.Method("set_DressIndex", &T::set_DressIndex);
    type.Method("set_CakePlateIndex", &T::set_CakePlateIndex);
}

}  // namespace Bakery
