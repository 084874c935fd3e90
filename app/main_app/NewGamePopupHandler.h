#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace NewPopupPanel {

// A pop-up of new games on a menu screen. It shows on every visit until the child picks a game
// from it or closes it (PluginManager::isPannelActive, per run), then stays hidden.
class NewGamePopupHandler : public engine::Behaviour {
public:
    struct ButtonData {
        engine::Ref<engine::Button> ButtonReference;
        // The 2D game's sequence-template name or the 3D game's scene name.
        std::string TemplateName;
        bool Is3dGame = false;
    };

    std::vector<ButtonData> buttonDataList;
    engine::Ref<engine::GameObject> newPopupGamePanel;
    // Clears the flag; scene data binds the panel's closing to the same button.
    engine::Ref<engine::Button> _closeButton;

    void Awake() override;
    void Start() override;

    void SetGameSceneData(const ButtonData& buttonData);
};

}  // namespace NewPopupPanel
