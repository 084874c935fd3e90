#include "app/main_app/NewGamePopupHandler.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace NewPopupPanel {

using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionScenePreference;
using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

void NewGamePopupHandler::Awake() {
    if (newPopupGamePanel) newPopupGamePanel->SetActive(PluginManager::isPannelActive);
}

void NewGamePopupHandler::Start() {
    if (_closeButton) _closeButton->onClick.AddListener(*this, [] { PluginManager::isPannelActive = false; });
    for (size_t i = 0; i < buttonDataList.size(); ++i) {
        if (!buttonDataList[i].ButtonReference) {
            engine::Log::Error("NewGamePopupHandler: game " + std::to_string(i) + " has no button.");
            continue;
        }
        buttonDataList[i].ButtonReference->onClick.AddListener(*this, [this, i] {
            if (auto* hub = PluginManager::Instance()) hub->PlaySound(CommonSound::ButtonClick);
            PluginManager::isPannelActive = false;
            engine::Log::Info(std::string("****************: ") +
                              (PluginManager::isPannelActive ? "True" : "False"));
            if (i < buttonDataList.size()) SetGameSceneData(buttonDataList[i]);
        });
    }
}

void NewGamePopupHandler::SetGameSceneData(const ButtonData& buttonData) {
    PluginManager* hub = PluginManager::Instance();
    int buildIndex = -1;
    if (buttonData.Is3dGame) {
        auto found = PluginManager::SceneDictionary.find(buttonData.TemplateName);
        if (found == PluginManager::SceneDictionary.end()) {
            engine::Log::Error("NewGamePopupHandler: the 3D game \"" + buttonData.TemplateName +
                               "\" is not a scene of the build; nothing is opened.");
            return;
        }
        buildIndex = found->second;
    }
    if (!SelectionScenePreference::CategoryData) SelectionScenePreference::CategoryData.emplace();
    SelectionScenePreference::CategoryData->categoryName = buttonData.TemplateName;
    AnalyticsHandler::LogEvent(AnalyticsEvents::SubCategorySelected(buttonData.TemplateName));
    SubSelectionScenePreference::GameIndex = -1;
    if (buttonData.Is3dGame) {
        if (hub) hub->SwitchScene(buildIndex, nullptr, nullptr);
        GameSequenceHandler::rateUsCounter += 1;
    } else if (hub) {
        hub->SwitchSceneAndWait(GameScenes::GameScene, true, nullptr, nullptr);
    }
    if (hub) hub->PlaySound(CommonSound::ButtonClick);
    if (newPopupGamePanel) newPopupGamePanel->SetActive(false);
}

}  // namespace NewPopupPanel

ENGINE_REFLECT(NewPopupPanel::NewGamePopupHandler::ButtonData,
               "NewPopupPanel.NewGamePopupHandler.ButtonData") {
    using T = NewPopupPanel::NewGamePopupHandler::ButtonData;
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
