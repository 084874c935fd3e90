#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
namespace MainApp::Scripts::SubSelectionScene {
class SubSelectionButton;
}

namespace YolBase::MainApp {

// The sub-selection screen: loads the chosen category's menu object from the asset catalogue
// (by SelectionScenePreference's categoryName), places it and wires its game buttons. It is
// entered with the curtain held closed and lifts it even when the menu cannot be loaded, so the
// back key always works.
class SubSelectionSceneHandler : public engine::Behaviour {
public:
    // A game button's object name, read: "A ~ 3" -> game "A", index 3; "A" -> game "A" (the whole,
    // untrimmed name) with no index; "A~3~x" -> index 3. A non-integer index part ("A~x", "A~")
    // or an empty game name does not parse.
    struct ButtonName {
        std::string gameName;
        std::optional<int> index;
    };
    static std::optional<ButtonName> ParseButtonName(const std::string& objectName);

    bool showBannerAd = true;
    // Running index of buttons whose name carries none; also advanced by each game press.
    int _gameIndex = 0;
    std::vector<engine::Ref<::MainApp::Scripts::SubSelectionScene::SubSelectionButton>> buttonDataList;

    void Start() override;

    // Opens the named game in the game scene.
    void HandleSubCategoryButtonClicked(const std::string& gameName);
    void OnBackButtonClicked();

    // The placed menu instance (none until placed).
    engine::GameObject* menuInstance() const { return _menuInstance.get(); }

private:
    engine::Routine LoadMenu();
    engine::Routine PlaceMenu(engine::Ref<engine::GameObject> loaded);
    void WireButtons();
    void Reveal();

    engine::Ref<engine::GameObject> _menuInstance;
    bool _revealed = false;
};

}  // namespace YolBase::MainApp
