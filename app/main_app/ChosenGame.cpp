/*
 * Turns a menu pick into records, one analytics event and a scene switch, in that order. A 3D pick
 * is checked against the build's scenes before anything is written; a 2D pick needs no such check,
 * because 2D games share one game scene and only the recorded name differs. The records are
 * statics, so they outlive the menu that wrote them.
 */
#include "app/main_app/ChosenGame.h"

#include "app/Zavrin/GameScenes.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/AudioHandler/CommonSound.h"
#include "app/Zavrin/PluginManager.h"
#include "app/main_app/SelectionRecords.h"
#include "app/main_app/SelectionSceneHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace YolBase::MainApp {

using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

bool OpenChosenGame(const std::string& caller, const ChosenGame& game,
                    const std::map<std::string, int>& buildScenes) {
    // Stays -1 for a 2D game, whose switch below does not use it.
    int buildIndex = -1;
    if (game.is3dGame) {
        // Looked up first: a 3D game without a build scene must leave no trace in the records.
        auto found = buildScenes.find(game.templateName);
        if (found == buildScenes.end()) {
            engine::Log::Error(caller + ": the 3D game \"" + game.templateName +
                               "\" is not a scene of the build; nothing is opened.");
            return false;
        }
        buildIndex = found->second;
    }
    // Created only when empty, so the other fields of an existing record keep their values.
    if (!SelectionScenePreference::CategoryData) SelectionScenePreference::CategoryData.emplace();
    SelectionScenePreference::CategoryData->categoryName = game.templateName;
    AnalyticsHandler::LogEvent(AnalyticsEvents::SubCategorySelected(game.templateName));
    SubSelectionScenePreference::GameIndex = -1;

    PluginManager* hub = PluginManager::Instance();
    if (game.is3dGame) {
        using ::MainApp::Scripts::SelectionSceneHandler;
        SelectionSceneHandler::_3dGameName = game.templateName;
        SelectionSceneHandler::_3dGameLoaded = true;
        SelectionSceneHandler::_3dGameStartTime = engine::Time::time;
        if (hub) hub->SwitchScene(buildIndex, nullptr, nullptr);
        // Stands outside the hub check: an accepted 3D pick counts even when there was no hub to
        // switch with.
        if (game.countsTowardRateUs) RateUsRecord::rateUsCounter += 1;
    } else if (hub) {
        hub->SwitchSceneAndWait(GameScenes::GameScene, true, nullptr, nullptr);
    }
    if (hub && game.playsClickSound) hub->PlaySound(CommonSound::ButtonClick);
    return true;
}

}  // namespace YolBase::MainApp
