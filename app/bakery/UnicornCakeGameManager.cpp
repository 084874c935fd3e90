#include "app/bakery/UnicornCakeGameManager.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/bakery/CakeStepHelpers.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/paint/PaintManager.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

void UnicornCakeGameManager::Start() {
    gameSequenceHandler = helpers::FindSequenceHandler(*this);
}

engine::Transform& UnicornCakeGameManager::SpawnParent() {
    engine::Transform* parent = persistentObjectSpawnParent.get();
    return parent ? *parent : transform();
}

void UnicornCakeGameManager::RefreshGroup(bool taken) {
    if (!taken) return;
    if (auto* group = spriteRendererGroup.get()) group->PopulateSpriteRenderersWithChildren();
}

void UnicornCakeGameManager::GetSelectedSprite(engine::SpriteRenderer& renderer) {
    currentSelectedSprite = renderer.sprite;
}

void UnicornCakeGameManager::SetSelectedSprite(engine::SpriteRenderer& renderer) {
    if (engine::Sprite* sprite = currentSelectedSprite.get()) renderer.SetSprite(sprite);
}

void UnicornCakeGameManager::LoadStickers() {
    const engine::Quaternion rotation = persistentObjectSpawnRotation;
    RefreshGroup(helpers::TakeObject(gameSequenceHandler.get(), helpers::DECORATION_COMPLETED_KEY,
                                     SpawnParent(), persistentObjectSpawnPosition, persistentObjectSpawnScale,
                                     &rotation));
}

void UnicornCakeGameManager::LoadPersistentObject() {
    RefreshGroup(helpers::TakeObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, SpawnParent(),
                                     engine::Vector3::zero, engine::Vector3::one));
}

void UnicornCakeGameManager::SavePersistentObject() {
    helpers::PutObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, persistentObject.get());
}

void UnicornCakeGameManager::SetCurrentPaintManager(libs::paint::PaintManager* paintManager) {
    currentPaintManager = paintManager;
}

void UnicornCakeGameManager::SetCurrentBrushSetter(
    YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter) {
    currentBrushSetter = brushSetter;
}

void UnicornCakeGameManager::SetBrushTexture(engine::Object* source) {
    helpers::SetBrushTexture(currentBrushSetter.get(), source);
}

void UnicornCakeGameManager::ClearPaintedTexture() {
    helpers::ClearPaintedTexture(currentPaintManager.get());
}

void UnicornCakeGameManager::EnablePainting() {
    helpers::SetPainting(currentPaintManager.get(), true);
}

void UnicornCakeGameManager::DisablePainting() {
    helpers::SetPainting(currentPaintManager.get(), false);
}

ENGINE_REFLECT(UnicornCakeGameManager, "Bakery.UnicornCakeGameManager") {
    using T = UnicornCakeGameManager;
    type.Base<engine::Behaviour>();
    type.Field("persistentObject", &T::persistentObject);
    type.Field("persistentObjectSpawnPosition", &T::persistentObjectSpawnPosition);
    type.Field("persistentObjectSpawnRotation", &T::persistentObjectSpawnRotation);
    type.Field("persistentObjectSpawnScale", &T::persistentObjectSpawnScale);
    type.Field("persistentObjectSpawnParent", &T::persistentObjectSpawnParent);
    type.Field("spriteRendererGroup", &T::spriteRendererGroup);
    type.Field("currentPaintManager", &T::currentPaintManager);
    type.Field("currentBrushSetter", &T::currentBrushSetter);
    type.Method("GetSelectedSprite", &T::GetSelectedSprite);
    type.Method("SetSelectedSprite", &T::SetSelectedSprite);
    type.Method("LoadStickers", &T::LoadStickers);
    type.Method("LoadPersistentObject", &T::LoadPersistentObject);
    type.Method("SavePersistentObject", &T::SavePersistentObject);
    type.Method("SetCurrentPaintManager", &T::SetCurrentPaintManager);
    type.Method("SetCurrentBrushSetter", &T::SetCurrentBrushSetter);
    type.Method("SetBrushTexture", &T::SetBrushTexture);
    type.Method("ClearPaintedTexture", &T::ClearPaintedTexture);
    type.Method("EnablePainting", &T::EnablePainting);
    type.Method("DisablePainting", &T::DisablePainting);
}

}  // namespace Bakery
