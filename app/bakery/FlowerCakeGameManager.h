#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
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

// The steps of a cake of three cream layers on a plate: as CakeGameManager, with four choices
// and a group refresh after both takes, so fades reach the sticker object too.
class FlowerCakeGameManager : public engine::Behaviour {
public:
    static inline int CakeBottomCreamIndex = 0;
    static inline int CakeMiddleCreamIndex = 0;
    static inline int CakeTopCreamIndex = 0;
    static inline int CakePlateIndex = 0;

    std::vector<engine::Ref<engine::Transform>> CakeBottomCreamList;
    std::vector<engine::Ref<engine::Transform>> CakeMiddleCreamList;
    std::vector<engine::Ref<engine::Transform>> CakeTopCreamList;
    std::vector<engine::Ref<engine::Transform>> CakePlateList;
    engine::Ref<engine::GameObject> icingObject;
    engine::Ref<YolBase::Core::Scripts::GameSequenceHandler> gameSequenceHandler;
    engine::Ref<YolBase::GameUtils::Scripts::SpriteRendererGroup> spriteRendererGroup;
    engine::Ref<libs::paint::PaintManager> currentPaintManager;
    engine::Ref<YolBase::Core::GameTemplates::Coloring::BrushSetter> currentBrushSetter;
    engine::Ref<engine::Sprite> currentSelectedSprite;

    void Start() override;

    void InitializeCake();
    void GetSelectedSprite(engine::SpriteRenderer& renderer);
    void SetSelectedSprite(engine::SpriteRenderer& renderer);
    void LoadStickers();
    void LoadIcing();
    void SaveIcingObject();
    void SetCurrentPaintManager(libs::paint::PaintManager* paintManager);
    void SetCurrentBrushSetter(YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter);
    // The pattern from a sprite, a sprite renderer's sprite or a texture (a picture file bound in data).
    void SetBrushTexture(engine::Object* source);
    void ClearPaintedTexture();
    void EnablePainting();
    void DisablePainting();

    void set_CakeBottomCreamIndex(int value) { CakeBottomCreamIndex = value; }
    void set_CakeMiddleCreamIndex(int value) { CakeMiddleCreamIndex = value; }
    void set_CakeTopCreamIndex(int value) { CakeTopCreamIndex = value; }
    void set_CakePlateIndex(int value) { CakePlateIndex = value; }

private:
    void Take(const std::string& key);
};

}  // namespace Bakery
