/*
 * Runs the category screen: Awake maps scene names to build indices, and Start registers the back
 * action, restores the scroll position, wires the buttons and only then lifts the curtain. A click
 * saves the scroll position and goes through SetGameSceneData, which either opens a game directly
 * or records the category and switches to the sub-selection scene. Statics carry the scroll
 * position and the details of an opened 3D game across scene changes, so the next Start can finish
 * the bookkeeping for that game.
 */
#include "app/main_app/SelectionSceneHandler.h"

#include <filesystem>

#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/InterstitialVideoMoreApp/Scripts/InterstitialMoreAppsHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/main_app/ChosenGame.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace MainApp::Scripts {

using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionScenePreference;
using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

// These statics outlive every instance of the screen, so they need an explicit reset to their
// declared values.
ENGINE_STATICS_RESET(SelectionSceneHandler) {
    SelectionSceneHandler::_scrollPosition = {0.0f, 0.0f};
    SelectionSceneHandler::_3dGameLoaded = false;
    SelectionSceneHandler::_3dGameStartTime = 0.0f;
    SelectionSceneHandler::_3dGameName.clear();
}

void SelectionSceneHandler::Awake() {
    _sceneDictionary.clear();
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        // Only the bare file name is kept: a path such as "Levels/Park.scene" becomes "Park".
        std::string name =
            std::filesystem::path(engine::SceneUtility::GetScenePathByBuildIndex(i)).stem().string();
        // emplace does not overwrite, so if two scenes share a file name, the one with the lower
        // build index stays in the map.
        _sceneDictionary.emplace(name, i);
    }
}

void SelectionSceneHandler::Start() {
    // A 3D game scene registers nothing, so this action outlives the screen.
    SystemBackHandler::SetCurrentScene(SystemBackHandler::Scenes::Selection,
                                       &SelectionSceneHandler::BackToHome);
    if (scrollRect) scrollRect->SetNormalizedPosition(_scrollPosition);
    // Creates the record only when there is none; an earlier choice is kept.
    if (!SelectionScenePreference::CategoryData) SelectionScenePreference::CategoryData.emplace();

    for (size_t i = 0; i < buttonDataList.size(); ++i) {
        const ButtonData& data = buttonDataList[i];
        if (!data.ButtonReference) {
            engine::Log::Error("SelectionSceneHandler: category " + std::to_string(i) + " (\"" +
                               data.TemplateName + "\") has no button; it is left out.");
            continue;
        }
        if (data.TemplateName.empty()) {
            // A nameless category cannot open anything; the rest of the list stays usable.
            engine::Log::Error("SelectionSceneHandler: category " + std::to_string(i) +
                               " has no template name; its button does nothing.");
            continue;
        }
        // The action holds the index, not a reference into the vector, which would dangle if the
        // vector were reallocated. The range check at click time covers a list that has since
        // become shorter.
        data.ButtonReference->onClick.AddListener(*this, [this, i] {
            // The position is saved at the click because the scroll view goes away with the scene,
            // while the static remains for the next Start.
            if (scrollRect) _scrollPosition = scrollRect->normalizedPosition();
            if (i < buttonDataList.size()) SetGameSceneData(buttonDataList[i]);
        });
    }

    // The curtain opens after the scroll position is restored and the buttons are wired, so the
    // list is not seen jumping and is ready for clicks.
    if (auto* hub = PluginManager::Instance()) hub->RevealScene();
    if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) {
        if (showBannerAd)
            ads->ShowBannerAd();
        else
            ads->HideBannerAd();
    }
    // Handled after the reveal, so a rate-us dialog is requested on a screen that is already open.
    if (_3dGameLoaded) HandleReturnFrom3dGame();
}

void SelectionSceneHandler::HandleReturnFrom3dGame() {
    // Cleared first, so one 3D game is reported once and a later visit to this screen does not
    // count it again.
    _3dGameLoaded = false;
    // The time spent is a difference of two clock readings in seconds: opened at 120 and back at
    // 185 reports 65.
    AnalyticsHandler::LogEvent(
        AnalyticsEvents::TimeSpentIn3DGame(engine::Time::time - _3dGameStartTime, _3dGameName));
    // The dialog needs a count of at least 3; with 2 nothing happens and the count stays. The
    // count goes back to 0 even when there is no hub to show the dialog.
    if (YolBase::MainApp::RateUsRecord::rateUsCounter > 2) {
        YolBase::MainApp::RateUsRecord::rateUsCounter = 0;
        if (auto* hub = PluginManager::Instance()) hub->ShowRateUsDialog();
        engine::Log::Info("RateUs call on back press");
    }
}

// IsSubSelection decides first, so Is3dGame matters only for an entry that opens a game directly.
// That branch returns without touching the category record.
void SelectionSceneHandler::SetGameSceneData(const ButtonData& buttonData) {
    if (!buttonData.IsSubSelection) {
        YolBase::MainApp::OpenChosenGame("SelectionSceneHandler",
                                         {buttonData.TemplateName, buttonData.Is3dGame}, _sceneDictionary);
        return;
    }
    // The record is dereferenced on the next line, so it must exist even if it was cleared after
    // Start. Only categoryName is replaced; the other fields keep their values.
    if (!SelectionScenePreference::CategoryData) SelectionScenePreference::CategoryData.emplace();
    SelectionScenePreference::CategoryData->categoryName = buttonData.TemplateName;
    AnalyticsHandler::LogEvent(AnalyticsEvents::CategorySelected(buttonData.TemplateName));
    if (PluginManager* hub = PluginManager::Instance()) {
        hub->SwitchSceneAndWait(GameScenes::SubSelectionScene, true, nullptr, nullptr);
        hub->PlaySound(CommonSound::ButtonClick);
    }
}

void SelectionSceneHandler::OnBackButtonClicked() {
    BackToHome();
}

void SelectionSceneHandler::BackToHome() {
    if (auto* hub = PluginManager::Instance()) {
        hub->PlaySound(CommonSound::PlayButtonClick);
        // The callback captures nothing and looks up both ad objects when it runs, so it needs
        // neither this screen nor ads to be present.
        hub->SwitchScene(GameScenes::HomeScene, [] {
            if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) ads->ShowInterstitialAd();
            using Zavrin::Modules::InterstitialVideoMoreApp::Scripts::InterstitialMoreAppsHandler;
            if (auto* video = InterstitialMoreAppsHandler::Instance()) video->ShowMoreApps();
        });
    }
    AnalyticsHandler::LogEvent(AnalyticsEvents::BackButton(AnalyticsEvents::SELECTION_SCREEN));
}

void SelectionSceneHandler::HandleCategoryButtonClicked(const std::string& jsonName) {
    PluginManager* hub = PluginManager::Instance();
    if (hub) hub->PlaySound(CommonSound::PlayButtonClick);
    // Starting from a blank record drops any name or thumbnail left by an earlier choice. For
    // "animals" the record holds "animals.json", while analytics gets the plain "animals".
    SelectionSceneData::CategoryData record;
    record.categoryJsonName = jsonName + ".json";
    SelectionScenePreference::CategoryData = record;
    AnalyticsHandler::LogEvent(AnalyticsEvents::CategorySelectedByJsonName(jsonName));
    if (hub) hub->SwitchScene(GameScenes::SubSelectionScene, nullptr, nullptr);
}

}  // namespace MainApp::Scripts

ENGINE_REFLECT(MainApp::Scripts::SelectionSceneHandler::ButtonData,
               "MainApp.Scripts.SelectionSceneHandler.ButtonData") {
    using T = MainApp::Scripts::SelectionSceneHandler::ButtonData;
    type.Field("ButtonReference", &T::ButtonReference);
    type.Field("TemplateName", &T::TemplateName);
    type.Field("IsSubSelection", &T::IsSubSelection);
    type.Field("Is3dGame", &T::Is3dGame);
}

ENGINE_REFLECT(MainApp::Scripts::SelectionSceneHandler, "MainApp.Scripts.SelectionSceneHandler") {
    using T = MainApp::Scripts::SelectionSceneHandler;
    type.Base<engine::Behaviour>();
    // The scene map is not registered, since Awake rebuilds it, and neither are the run-long
    // statics.
    type.Field("buttonDataList", &T::buttonDataList);
    type.Field("showBannerAd", &T::showBannerAd);
    type.Field("scrollRect", &T::scrollRect);
    type.Method("OnBackButtonClicked", &T::OnBackButtonClicked);
    type.Method("HandleCategoryButtonClicked", &T::HandleCategoryButtonClicked);
}
