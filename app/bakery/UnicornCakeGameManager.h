#pragma once
#include <string>

#include "app/bakery/CakePaintStep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace YolBase::Core::Scripts {
class GameSequenceHandler;
}
namespace YolBase::GameUtils::Scripts {
class SpriteRendererGroup;
}

namespace Bakery {

// The unicorn-cake steps: hands its painted object on under "CompletedIcing" and places the
// sticker-decorated object at a configured spot. Both takes go under persistentObjectSpawnParent
// (this object when that is none).
class UnicornCakeGameManager : public CakePaintStep {
public:
    engine::Ref<engine::GameObject> persistentObject;
    // Local to the spawn parent; LoadStickers uses all three, LoadPersistentObject none of them.
    engine::Vector3 persistentObjectSpawnPosition{0.0f, 0.0f, 0.0f};
    engine::Quaternion persistentObjectSpawnRotation = engine::Quaternion::identity;
    engine::Vector3 persistentObjectSpawnScale{1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Transform> persistentObjectSpawnParent;
    engine::Ref<YolBase::Core::Scripts::GameSequenceHandler> gameSequenceHandler;
    // Set by scene data (may be none); refreshed after both takes.
    engine::Ref<YolBase::GameUtils::Scripts::SpriteRendererGroup> spriteRendererGroup;

    void Start() override;

    void LoadStickers();
    void LoadPersistentObject();
    void SavePersistentObject();

private:
    engine::Transform& SpawnParent();
    void RefreshGroup(bool taken);
};

}  // namespace Bakery
