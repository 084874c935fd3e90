/*
 * Shows the pop-up according to a static flag and wires its buttons. Awake reads the flag, while
 * closing or picking clears it, so the choice carries over to later visits in the same run. A pick
 * then goes through the shared opening routine, which decides whether the game can be opened.
 */
#include "app/main_app/NewGamePopupHandler.h"

#include "app/Zavrin/PluginManager.h"
#include "app/main_app/ChosenGame.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace NewPopupPanel {

using Zavrin::Modules::AudioHandler::CommonSound;

void NewGamePopupHandler::Awake() {
    if (newPopupGamePanel) newPopupGamePanel->SetActive(PluginManager::isPannelActive);
}

void NewGamePopupHandler::Start() {
    // Only clears the flag; the panel itself is not hidden by this listener.
    if (_closeButton) _closeButton->onClick.AddListener(*this, [] { PluginManager::isPannelActive = false; });
    for (size_t i = 0; i < buttonDataList.size(); ++i) {
        if (!buttonDataList[i].ButtonReference) {
            engine::Log::Error("NewGamePopupHandler: game " + std::to_string(i) + " has no button.");
            continue;
        }
        // The listener keeps the index and checks it at click time, because a reference to the
        // entry would dangle if the list were resized. With two entries left, a click for index 2
        // clears the flag but opens nothing.
        buttonDataList[i].ButtonReference->onClick.AddListener(*this, [this, i] {
            if (auto* hub = PluginManager::Instance()) hub->PlaySound(CommonSound::ButtonClick);
            PluginManager::isPannelActive = false;
            engine::Log::Info(std::string("****************: ") +
                              (PluginManager::isPannelActive ? "True" : "False"));
            if (i < buttonDataList.size()) SetGameSceneData(buttonDataList[i]);
        });
    }
}

// The two values given leave the other ChosenGame settings at their defaults, so a 3D pick counts
// toward the rate-us dialog. When the game is refused, the panel stays up for another pick, though
// the flag is already cleared.
void NewGamePopupHandler::SetGameSceneData(const ButtonData& buttonData) {
    // A pick opens the game as a selection-screen button does.
    if (!YolBase::MainApp::OpenChosenGame("NewGamePopupHandler",
                                          {buttonData.TemplateName, buttonData.Is3dGame},
                                          PluginManager::SceneDictionary))
        return;
    if (newPopupGamePanel) newPopupGamePanel->SetActive(false);
}

}  // namespace NewPopupPanel

ENGINE_REFLECT(NewPopupPanel::NewGamePopupHandler::ButtonData,
               "NewPopupPanel.NewGamePopupHandler.ButtonData") {
    using T = NewPopupPanel::NewGamePopupHandler::ButtonData;
    // These strings are the names scene data refers to, so they must stay the same when a C++
    // member is renamed.
    type.Field("ButtonReference", &T::ButtonReference);
    type.Field("TemplateName", &T::TemplateName);
    type.Field("Is3dGame", &T::Is3dGame);
}

ENGINE_REFLECT(NewPopupPanel::NewGamePopupHandler, "NewPopupPanel.NewGamePopupHandler") {
    using T = NewPopupPanel::NewGamePopupHandler;
    type.Base<engine::Behaviour>();
    type.Field("buttonDataList", &T::buttonDataList);
    type.Field("newPopupGamePanel", &T::newPopupGamePanel);
    type.Field("_closeButton", &T::_closeButton);
}
