#include "app/bakery/FlowerCakeGameManager.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/bakery/CakeStepHelpers.h"
#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/paint/PaintManager.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

ENGINE_STATICS_RESET(FlowerCakeGameManager) {
    FlowerCakeGameManager::CakeBottomCreamIndex = 0;
    FlowerCakeGameManager::CakeMiddleCreamIndex = 0;
    FlowerCakeGameManager::CakeTopCreamIndex = 0;
    FlowerCakeGameManager::CakePlateIndex = 0;
}

void FlowerCakeGameManager::Start() {
    gameSequenceHandler = helpers::FindSequenceHandler(*this);
    spriteRendererGroup = GetComponent<YolBase::GameUtils::Scripts::SpriteRendererGroup>();
}

void FlowerCakeGameManager::InitializeCake() {
    helpers::ShowBySiblingIndex(CakeBottomCreamList, CakeBottomCreamIndex);
    helpers::ShowBySiblingIndex(CakeMiddleCreamList, CakeMiddleCreamIndex);
    helpers::ShowBySiblingIndex(CakeTopCreamList, CakeTopCreamIndex);
    helpers::ShowBySiblingIndex(CakePlateList, CakePlateIndex);
}

void FlowerCakeGameManager::GetSelectedSprite(engine::SpriteRenderer& renderer) {
    currentSelectedSprite = renderer.sprite;
}

void FlowerCakeGameManager::SetSelectedSprite(engine::SpriteRenderer& renderer) {
    if (engine::Sprite* sprite = currentSelectedSprite.get()) renderer.SetSprite(sprite);
}

void FlowerCakeGameManager::Take(const std::string& key) {
    if (!helpers::TakeObject(gameSequenceHandler.get(), key, transform(), engine::Vector3::zero,
                             engine::Vector3::one))
        return;
    if (auto* group = spriteRendererGroup.get()) group->PopulateSpriteRenderersWithChildren();
}

void FlowerCakeGameManager::LoadStickers() {
    Take(helpers::DECORATION_COMPLETED_KEY);
}

void FlowerCakeGameManager::LoadIcing() {
    Take(helpers::COMPLETED_ICING_KEY);
}

void FlowerCakeGameManager::SaveIcingObject() {
    helpers::PutObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, icingObject.get());
}

void FlowerCakeGameManager::SetCurrentPaintManager(libs::paint::PaintManager* paintManager) {
    currentPaintManager = paintManager;
}

void FlowerCakeGameManager::SetCurrentBrushSetter(
    YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter) {
    currentBrushSetter = brushSetter;
}

void FlowerCakeGameManager::SetBrushTexture(engine::Object* source) {
    helpers::SetBrushTexture(currentBrushSetter.get(), source);
}

void FlowerCakeGameManager::ClearPaintedTexture() {
    helpers::ClearPaintedTexture(currentPaintManager.get());
}

void FlowerCakeGameManager::EnablePainting() {
    helpers::SetPainting(currentPaintManager.get(), true);
}

void FlowerCakeGameManager::DisablePainting() {
    helpers::SetPainting(currentPaintManager.get(), false);
}

ENGINE_REFLECT(FlowerCakeGameManager, "Bakery.FlowerCakeGameManager") {
    using T = FlowerCakeGameManager;
    type.Base<engine::Behaviour>();
    type.Field("CakeBottomCreamList", &T::CakeBottomCreamList);
    type.Field("CakeMiddleCreamList", &T::CakeMiddleCreamList);
    type.Field("CakeTopCreamList", &T::CakeTopCreamList);
    type.Field("CakePlateList", &T::CakePlateList);
    type.Field("icingObject", &T::icingObject);
    type.Field("currentPaintManager", &T::currentPaintManager);
    type.Field("currentBrushSetter", &T::currentBrushSetter);
    type.Method("InitializeCake", &T::InitializeCake);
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
    type.Method("set_CakeBottomCreamIndex", &T::set_CakeBottomCreamIndex);
    type.Method("set_CakeMiddleCreamIndex", &T::set_CakeMiddleCreamIndex);
    type.Method("set_CakeTopCreamIndex", &T::set_CakeTopCreamIndex);
    type.Method("set_CakePlateIndex", &T::set_CakePlateIndex);
}

}  // namespace Bakery
