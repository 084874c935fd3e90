/*
 * Stores the painted object for a later step and brings stored objects back under a configurable
 * parent. SavePersistentObject and LoadPersistentObject share one key, while LoadStickers takes
 * the decorated object from another. Both loads pass their result to RefreshGroup, so the renderer
 * group is rebuilt only when something arrived. Start finds the handler and has to run before
 * them.
 */
#include "app/bakery/UnicornCakeGameManager.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/bakery/CakeStepHelpers.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

void UnicornCakeGameManager::Start() {
    gameSequenceHandler = helpers::FindSequenceHandler(*this);
}

// Resolved on each call, so a parent assigned later is used by the next load.
engine::Transform& UnicornCakeGameManager::SpawnParent() {
    engine::Transform* parent = persistentObjectSpawnParent.get();
    return parent ? *parent : transform();
}

// A failed take adds no children, so the group's present list is kept.
void UnicornCakeGameManager::RefreshGroup(bool taken) {
    if (!taken) return;
    if (auto* group = spriteRendererGroup.get()) group->PopulateSpriteRenderersWithChildren();
}

void UnicornCakeGameManager::LoadStickers() {
    // A local copy gives TakeObject an address that stays valid for the whole call.
    const engine::Quaternion rotation = persistentObjectSpawnRotation;
    RefreshGroup(helpers::TakeObject(gameSequenceHandler.get(), helpers::DECORATION_COMPLETED_KEY,
                                     SpawnParent(), persistentObjectSpawnPosition, persistentObjectSpawnScale,
                                     &rotation));
}

void UnicornCakeGameManager::LoadPersistentObject() {
    // Ignores the configured placement: the object sits at the parent's origin at unit scale, and
    // no rotation is passed.
    RefreshGroup(helpers::TakeObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, SpawnParent(),
                                     engine::Vector3::zero, engine::Vector3::one));
}

void UnicornCakeGameManager::SavePersistentObject() {
    helpers::PutObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, persistentObject.get());
}

ENGINE_REFLECT(UnicornCakeGameManager, "Bakery.UnicornCakeGameManager") {
    using T = UnicornCakeGameManager;
    type.Base<CakePaintStep>();
    type.Field("persistentObject", &T::persistentObject);
    type.Field("persistentObjectSpawnPosition", &T::persistentObjectSpawnPosition);
    type.Field("persistentObjectSpawnRotation", &T::persistentObjectSpawnRotation);
    type.Field("persistentObjectSpawnScale", &T::persistentObjectSpawnScale);
    type.Field("persistentObjectSpawnParent", &T::persistentObjectSpawnParent);
    // Registered because scene data supplies the group; gameSequenceHandler is left out, since
    // Start looks it up.
    type.Field("spriteRendererGroup", &T::spriteRendererGroup);
    type.Method("LoadStickers", &T::LoadStickers);
    type.Method("LoadPersistentObject", &T::LoadPersistentObject);
    type.Method("SavePersistentObject", &T::SavePersistentObject);
}

}  // namespace Bakery
