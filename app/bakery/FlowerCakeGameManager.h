#pragma once
#include <string>
#include <vector>

#include "app/bakery/CakePaintStep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace YolBase::Core::Scripts {
class GameSequenceHandler;
}
namespace YolBase::GameUtils::Scripts {
class SpriteRendererGroup;
}

namespace Bakery {

// The steps of a cake of three cream layers on a plate: as CakeGameManager, with four choices
// and a group refresh after both takes, so fades reach the sticker object too.
class FlowerCakeGameManager : public CakePaintStep {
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

    void Start() override;

    void InitializeCake();
    void LoadStickers();
    void LoadIcing();
    void SaveIcingObject();

    void set_CakeBottomCreamIndex(int value) { CakeBottomCreamIndex = value; }
    void set_CakeMiddleCreamIndex(int value) { CakeMiddleCreamIndex = value; }
    void set_CakeTopCreamIndex(int value) { CakeTopCreamIndex = value; }
    void set_CakePlateIndex(int value) { CakePlateIndex = value; }

private:
    void Take(const std::string& key);
};

}  // namespace Bakery
