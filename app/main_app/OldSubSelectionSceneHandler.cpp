/*
 * Fills the game menu from a JSON list in the asset catalogue. Start runs the LoadList routine,
 * which waits for the catalogue, loads and parses the text, then starts GenerateButton as a second
 * routine on its own copy of the data. Each button's click stores the game and its list position
 * in SubSelectionScenePreference and then switches to the game scene. A failed load or parse is
 * logged and ends the routine before any button is made.
 */
#include "app/main_app/OldSubSelectionSceneHandler.h"

#include <memory>

#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "app/main_app/SubSelectionButtonHandler.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::MainApp {

using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

// Forwards to the analytics cleaning so that both share one rule. Being static, it can be called
// from the click action, which holds no pointer to this menu.
std::string OldSubSelectionSceneHandler::RemoveTemplateAndCloneText(const std::string& str) {
    return AnalyticsHandler::RemoveTemplateAndCloneText(str);
}

void OldSubSelectionSceneHandler::Start() {
    // Revealing before the load means that neither a slow catalogue nor a failed list can keep the
    // curtain closed.
    if (auto* hub = PluginManager::Instance()) hub->RevealScene();
    StartRoutine(LoadList());
}

engine::Routine OldSubSelectionSceneHandler::LoadList() {
    using NEL::AssetCatalogHelper::AssetCatalogHelper;
    // Kept in a member so the request and both error messages name the same asset.
    _selectionScreenJsonName = GAME_LIST_JSON_NAME;
    AssetCatalogHelper& catalogue = AssetCatalogHelper::Instance();
    // The wait can be empty, and then there is nothing to await and the load follows at once.
    if (auto ready = AssetCatalogHelper::WaitForInit()) co_await ready;
    // Shared with the load's callback, which may outlive this routine.
    auto text = std::make_shared<std::optional<std::string>>();
    auto wait =
        catalogue.LoadAsset<engine::TextAsset>(_selectionScreenJsonName, [text](engine::TextAsset* asset) {
            // A null asset leaves the optional empty, which is how the failure reaches the check
            // after the wait.
            if (asset) *text = asset->text();
        });
    if (wait) co_await wait;
    // This tests whether a value arrived, not whether it has characters: a list with empty text
    // goes on to the parser, which decides whether it is readable.
    if (!*text) {
        engine::Log::Error("OldSubSelectionSceneHandler: the game list \"" + _selectionScreenJsonName +
                           "\" could not be loaded; the menu stays empty.");
        co_return;
    }
    std::string error;
    auto data = SubSelectionSceneData::Data::Parse(**text, error);
    if (!data) {
        engine::Log::Error("OldSubSelectionSceneHandler: the game list \"" + _selectionScreenJsonName +
                           "\" cannot be read (" + error + "); the menu stays empty.");
        co_return;
    }
    // The member keeps the parsed list for the life of the menu; the routine below gets a separate
    // copy.
    _subSelectionSceneData = *data;
    StartRoutine(GenerateButton(_subSelectionSceneData));
}

// The list is taken by value because the routine suspends at once: a coroutine keeps its by-value
// parameters in its own frame, so later changes to the member cannot disturb the loop.
engine::Routine OldSubSelectionSceneHandler::GenerateButton(SubSelectionSceneData::Data data) {
    // Nothing is checked or created until the next frame, so the template test sees the state of
    // that frame.
    co_await engine::NextFrame;
    if (!selectionButtonTemplate) {
        engine::Log::Error("OldSubSelectionSceneHandler: no button template is set; the menu stays empty.");
        co_return;
    }
    for (size_t i = 0; i < data.gameDataArray.size(); ++i) {
        const SubSelectionSceneData::GameData game = data.gameDataArray[i];
        engine::GameObject& button = engine::Object::Instantiate(
            *selectionButtonTemplate, selectionButtonsParentTransform.get(), false);
        auto* handler = button.GetComponent<SubSelectionButtonHandler>();
        if (!handler) {
            engine::Log::Error(
                "OldSubSelectionSceneHandler: the button template has no SubSelectionButtonHandler.");
            continue;
        }
        handler->SetTitle(game.gameName);
        // The zero-based position in the list: the third game stores 2. It counts list entries,
        // not finished buttons, so a skipped clone does not shift the later ones.
        const int index = int(i);
        // Game and index are copied into the action, since the routine's frame and its list are
        // gone by the time of a click.
        handler->SetAction([game, index] {
            PluginManager* hub = PluginManager::Instance();
            if (hub) hub->PlaySound(CommonSound::ButtonClick);
            AnalyticsHandler::LogEvent(
                AnalyticsEvents::SubCategorySelected(RemoveTemplateAndCloneText(game.gameTemplateName)));
            // Both records are written before the switch, so the game and its index always change
            // together ahead of the new scene.
            SubSelectionScenePreference::GameData = game;
            SubSelectionScenePreference::GameIndex = index;
            if (hub) hub->SwitchSceneAndWait(GameScenes::GameScene, true, nullptr, nullptr);
        });
    }
}

// The hub is looked up once and may be absent; then only the analytics event remains.
void OldSubSelectionSceneHandler::OnBackButtonClicked() {
    PluginManager* hub = PluginManager::Instance();
    if (hub) hub->PlaySound(CommonSound::ButtonClick);
    AnalyticsHandler::LogEvent(AnalyticsEvents::BackButton(AnalyticsEvents::SUB_SELECTION_SCREEN));
    if (hub) hub->SwitchScene(GameScenes::HomeScene, nullptr, nullptr);
}

}  // namespace YolBase::MainApp

ENGINE_REFLECT(YolBase::MainApp::OldSubSelectionSceneHandler, "YolBase.MainApp.OldSubSelectionSceneHandler") {
    using T = YolBase::MainApp::OldSubSelectionSceneHandler;
    type.Base<engine::Behaviour>();
    type.Field("selectionButtonTemplate", &T::selectionButtonTemplate);
    type.Field("selectionButtonsParentTransform", &T::selectionButtonsParentTransform);
    type.Method("OnBackButtonClicked", &T::OnBackButtonClicked);
}
