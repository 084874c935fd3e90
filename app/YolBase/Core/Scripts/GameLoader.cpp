/*
 * Opens the chosen game in the game scene and handles leaving it. LoadGame takes the name from the
 * selection records, waits for the catalogue, instantiates the loaded template under this object
 * and checks its root for a sequence driver. A back press stops the sounds, switches to the scene
 * the same records point to and logs the time played. LogEvent also runs when a sequence reports
 * its completion.
 */
#include "app/YolBase/Core/Scripts/GameLoader.h"

#include "app/YolBase/Core/Scripts/ActivitySequenceHandler.h"
#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/Core/Scripts/MiniGameAudioHandler.h"
#include "app/Zavrin/GameScenes.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "app/extensions/ComponentExtensions.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeRegistry.h"

using NEL::AssetCatalogHelper::AssetCatalogHelper;
using YolBase::Core::Scripts::ActivitySequenceHandler;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionScenePreference;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

// GameIndex -1 means the choice was made on the selection screen, so the category name doubles as
// the template name; any other index takes the name from the sub-selection record. An unset record
// gives nullopt, and an empty name is passed on for LoadGame to reject.
std::optional<std::string> GameLoader::ChosenGameName() {
    if (SubSelectionScenePreference::GameIndex == -1) {
        if (!SelectionScenePreference::CategoryData) return std::nullopt;
        return SelectionScenePreference::CategoryData->categoryName;
    }
    if (!SubSelectionScenePreference::GameData) return std::nullopt;
    return SubSelectionScenePreference::GameData->gameTemplateName;
}

void GameLoader::Start() {
    StartRoutine(LoadGame());
}

engine::Routine GameLoader::LoadGame() {
    _sequenceListener =
        GameSequenceHandler::OnSequenceCompleteEvent.AddListener(*this, [this] { LogEvent(); });
    // The back handler can be called after this loader is gone, hence the reference and the static
    // LeaveGameScene, which leaves without OnBackPressed or logging. It is registered before the
    // first wait and the first failure exit, so back works during a load and after a failed one.
    engine::Ref<GameLoader> self(this);
    SystemBackHandler::SetCurrentScene(SystemBackHandler::Scenes::Game, [self] {
        if (self)
            self->OnBackButtonPressed();
        else
            LeaveGameScene(true);
    });
    std::optional<std::string> chosen = ChosenGameName();
    if (!chosen || chosen->empty()) {
        Fail("GameLoader: no game was chosen before the game scene opened.");
        co_return;
    }
    _gameTemplateName = *chosen;
    engine::Log::Info("GameLoader: loading " + _gameTemplateName);
    // The catalogue front refuses loads until its locations are known.
    AssetCatalogHelper& catalogue = AssetCatalogHelper::Instance();
    if (auto ready = AssetCatalogHelper::WaitForInit()) co_await ready;
    auto loaded = std::make_shared<engine::Ref<engine::GameObject>>();
    _load = catalogue.LoadAsset<engine::GameObject>(
        _gameTemplateName, [loaded](engine::GameObject* asset) { *loaded = asset; }, false);
    if (!_load) {
        Fail("GameLoader: the catalogue has no game \"" + _gameTemplateName + "\".");
        co_return;
    }
    co_await _load;
    if (!*loaded) {
        Fail("GameLoader: the game \"" + _gameTemplateName + "\" could not be loaded.");
        co_return;
    }
    engine::GameObject& game = engine::Object::Instantiate(*loaded->get(), engine::Vector3::zero,
                                                           engine::Quaternion::identity, &transform());
    // Taken after the load, so loading time is not counted as time in the game.
    _startTime = engine::Time::time;
    // Either driver will do. On success the curtain is left closed here, and opening it is up to
    // the driver, as ActivitySequenceHandler does once its first templates are loaded.
    if (!game.GetComponent<GameSequenceHandler>() && !game.GetComponent<ActivitySequenceHandler>()) {
        Fail("GameLoader: \"" + _gameTemplateName + "\" has no sequence driver on its root.");
    }
}

// Stays in the game scene: it only opens the curtain or frees touch, and the player leaves with
// the back key.
void GameLoader::Fail(const std::string& error) {
    engine::Log::Error(error);
    Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::RevealOrFreeTouch();
}

// A counter of 0 to 2 goes straight on to leaving. At 3 it returns to 0 and the dialog is
// scheduled as well; that action captures nothing and looks the hub up when it runs, so it does
// not depend on this loader.
void GameLoader::OnBackButtonPressed() {
    if (GameSequenceHandler::rateUsCounter > 2) {
        GameSequenceHandler::rateUsCounter = 0;
        Library::Extensions::ComponentExtensions::Invoke(
            *this,
            [] {
                if (PluginManager* hub = PluginManager::Instance()) hub->ShowRateUsDialog();
            },
            0.5f, false);
        engine::Log::Info("RateUs call on back press");
    }
    OnBackButtonPressed(true);
}

void GameLoader::OnBackButtonPressed(bool playSound) {
    StopGameSounds(playSound);
    // Raised before the switch is requested, so listeners run while the game is still in place.
    OnBackPressed.Invoke();
    SwitchOutOfGame();
    LogEvent();
}

void GameLoader::LeaveGameScene(bool playSound) {
    StopGameSounds(playSound);
    SwitchOutOfGame();
}

void GameLoader::StopGameSounds(bool playClick) {
    PluginManager* hub = PluginManager::Instance();
    if (playClick && hub) hub->PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
    YolBase::Core::Scripts::MiniGameAudioHandler::StopAllInScene();
}

void GameLoader::SwitchOutOfGame() {
    PluginManager* hub = PluginManager::Instance();
    // Returns the player to the screen the game was chosen on: -1 leads to SelectionScene, any
    // other index to SubSelectionScene.
    GameScenes target = SubSelectionScenePreference::GameIndex != -1 ? GameScenes::SubSelectionScene
                                                                     : GameScenes::SelectionScene;
    if (hub) {
        // The interstitial is left to the switch's callback, which captures nothing because the
        // loader belongs to the scene being left.
        hub->SwitchSceneAndWait(target, true, [] {
            if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) ads->ShowInterstitialAd();
        });
        // Needed because a game may have changed the music, as ActivitySequenceHandler does with
        // its bgMusic.
        hub->PlayDefaultBgMusic();
    } else {
        engine::Log::Error("GameLoader: no hub to leave the game scene.");
    }
}

// The duration is a difference in game time: with _startTime 12 and a current time of 72 the event
// carries 60.
void GameLoader::LogEvent() {
    engine::Log::Info("logging event");
    AnalyticsHandler::LogEvent(AnalyticsEvents::BackButton(AnalyticsEvents::GAME_SCREEN));
    AnalyticsHandler::LogEvent(
        AnalyticsEvents::TimeSpentIn2DGame(engine::Time::time - _startTime, _gameTemplateName));
}

// The completion event is static and outlives this object, so a listener left on it would call
// into a destroyed loader.
void GameLoader::OnRelease() {
    SingletonComponent::OnRelease();
    GameSequenceHandler::OnSequenceCompleteEvent.RemoveListener(_sequenceListener);
}

ENGINE_REFLECT(GameLoader, "GameLoader") {
    using T = GameLoader;
    type.Base<engine::Behaviour>();
    type.Field("OnBackPressed", &T::OnBackPressed);
    // The casts choose between the two overloads, which the bare name cannot do.
    type.Method("OnBackButtonPressed", static_cast<void (T::*)()>(&T::OnBackButtonPressed));
    type.Method("OnBackButtonPressed", static_cast<void (T::*)(bool)>(&T::OnBackButtonPressed));
    type.Method("LogEvent", &T::LogEvent);
}
