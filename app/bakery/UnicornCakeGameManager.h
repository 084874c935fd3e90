#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace libs::paint {
class PaintManager;
}
namespace YolBase::Core::Scripts {
class GameSequenceHandler;
}
namespace YolBase::Core::GameTemplates::Coloring {
class BrushSetter;
}
namespace YolBase::GameUtils::Scripts {
class SpriteRendererGroup;
}

namespace Bakery {

// The unicorn-cake steps: hands its painted object on under "CompletedIcing" and places the
// sticker-decorated object at a configured spot. Both takes go under persistentObjectSpawnParent
// (this object when that is none).
class UnicornCakeGameManager : public engine::Behaviour {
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
    engine::Ref<libs::paint::PaintManager> currentPaintManager;
    engine::Ref<YolBase::Core::GameTemplates::Coloring::BrushSetter> currentBrushSetter;
    engine::Ref<engine::Sprite> currentSelectedSprite;

    void Start() override;

    void GetSelectedSprite(engine::SpriteRenderer& renderer);
    void SetSelectedSprite(engine::SpriteRenderer& renderer);
    void LoadStickers();
    void LoadPersistentObject();
    void SavePersistentObject();
    void SetCurrentPaintManager(libs::paint::PaintManager* paintManager);
    void SetCurrentBrushSetter(YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter);
    // The pattern from a sprite, a sprite renderer's sprite or a texture (a picture file bound in data).
    void SetBrushTexture(engine::Object* source);
    void ClearPaintedTexture();
    void EnablePainting();
    void DisablePainting();

private:
    engine::Transform& SpawnParent();
    void RefreshGroup(bool taken);
};

}  // namespace Bakery
