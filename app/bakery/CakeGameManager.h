#pragma once
#include <vector>

#include "app/bakery/CakePaintStep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace YolBase::Core::Scripts {
class GameSequenceHandler;
}
namespace YolBase::GameUtils::Scripts {
class SpriteRendererGroup;
}

namespace Bakery {

// The steps of a cake dressed as a character (head, dress, plate): shows the chosen parts, paints
// the icing and hands the iced cake and the sticker-decorated object on through the sequence's
// pool ("CompletedIcing", "DecorationCompleted"). Everything but the start step is bound by scene
// data. The choices are class statics: they keep their last value for the whole run.
class CakeGameManager : public CakePaintStep {
public:
    static inline int HeadIndex = 3;
    static inline int DressIndex = 0;
    static inline int CakePlateIndex = 0;

    engine::Ref<engine::Sprite> icingSpriteSelected;
    std::vector<engine::Ref<engine::Transform>> headList;
    std::vector<engine::Ref<engine::Transform>> dressList;
    std::vector<engine::Ref<engine::Transform>> CakePlateList;
    engine::Ref<engine::GameObject> icingObject;
    // Found at start: the driver among the parents (own object included) and the own group.
    engine::Ref<YolBase::Core::Scripts::GameSequenceHandler> gameSequenceHandler;
    engine::Ref<YolBase::GameUtils::Scripts::SpriteRendererGroup> spriteRendererGroup;

    void Start() override;

    // Each list's entry is active exactly when its sibling index equals the matching choice.
    void InitializeCake();
    void SelectSprite(engine::SpriteRenderer& renderer);
    // Takes "DecorationCompleted" under this object; the sprite-renderer group is left as it is.
    void LoadStickers();
    // Takes "CompletedIcing" under this object and refreshes the sprite-renderer group.
    void LoadIcing();
    // Puts icingObject under "CompletedIcing"; a taken key refuses and the object stays here.
    void SaveIcingObject();

    // The static choices as bindable setters.
    void set_HeadIndex(int value) { HeadIndex = value; }
    void set_DressIndex(int value) { DressIndex = value; }
    void set_CakePlateIndex(int value) { CakePlateIndex = value; }
};

}  // namespace Bakery
