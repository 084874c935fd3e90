/*
 * Runs an ordered list of mini-games one after another, from the first load to the end-of-sequence
 * events. Start waits for the catalogue and then calls _LoadNextMiniGame, which each finished
 * mini-game calls again through its onGameComplete. The first step loads straight away; later ones
 * go through a routine that celebrates, closes the curtain, destroys the old game and loads the
 * next template. A load ends in OnTemplateLoaded, which places the copy and moves
 * _currentStepIndex on. _isGameLoading guards the cycle: set when an advance begins, cleared once
 * a copy is in place, left set after the end or a failure.
 */
#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"

#include <algorithm>
#include <cctype>

#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/Core/Scripts/MiniGameAudioHandler.h"
#include "app/YolBase/Core/Scripts/NamedObjectPool.h"
#include "app/Zavrin/GameScenes.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "app/extensions/CollectionsExtension.h"
#include "app/extensions/ComponentExtensions.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace YolBase::Core::Scripts {

using NEL::AssetCatalogHelper::AssetCatalogHelper;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;

// Assigning a fresh event drops every listener, so handlers added before the reset are not called
// by sequences that run after it.
ENGINE_STATICS_RESET(GameSequenceHandler) {
    GameSequenceHandler::OnSequenceCompleteEvent = engine::Event<>();
}

namespace {
// True for an empty text as well, since all_of holds on an empty range; that is how a missing
// address reaches Stop. The unsigned char parameter matters because isspace is undefined for
// negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

void GameSequenceHandler::OnCreate() {
    SingletonComponent::OnCreate();
    if (bgMusic) {
        if (auto* audio = Zavrin::Modules::AudioHandler::AudioHandler::Instance())
            audio->ChangeBgMusic(bgMusic.get());
    }
    transform().SetPosition(engine::Vector3::zero);
    _currentStepIndex = 0;
    // Made at creation so that objectPool is set before Start launches the first load.
    engine::GameObject& poolObject = engine::GameObject::Create("Game Object Pool");
    poolObject.transform().SetParent(&transform(), false);
    objectPool = &poolObject.AddComponent<NamedObjectPool>();
    // OnSequenceOver subtracts this from the clock: a start at 12 s and an end at 95 s report 83
    // s.
    sequenceStartTime = engine::Time::time;
}

void GameSequenceHandler::Start() {
    StartRoutine(StartSequence());
}

// Loads the victory object alongside the first mini-game instead of waiting for it, so a slow or
// failed victory load does not hold up play; LoadNextMiniGame then logs a warning and goes without
// confetti.
engine::Routine GameSequenceHandler::StartSequence() {
    AssetCatalogHelper& catalogue = AssetCatalogHelper::Instance();
    if (auto ready = AssetCatalogHelper::WaitForInit()) co_await ready;
    engine::Ref<GameSequenceHandler> self(this);
    _victoryLoad =
        catalogue.LoadAsset<engine::GameObject>(VictoryTemplateName, [self](engine::GameObject* loaded) {
            // The load may end after this component is gone, or with nothing loaded; either way no
            // victory object is made and victoryAnimator keeps the value it had.
            if (!self || !loaded) return;
            engine::Camera* camera = engine::Camera::main();
            engine::Transform* parent = camera ? &camera->transform() : nullptr;
            engine::GameObject& victory = engine::Object::Instantiate(*loaded, parent, true);
            self->victoryAnimator = victory.GetComponentInChildren<engine::Animator>();
        });
    _LoadNextMiniGame();
}

void GameSequenceHandler::_LoadNextMiniGame() {
    if (_isGameLoading) {
        engine::Log::Info("Next Game is already loading");
        return;
    }
    // Set before any work starts, so a second completion signal during the celebration or the load
    // cannot skip a step.
    _isGameLoading = true;
    // Step 0 has no finished mini-game to celebrate or unload, so it bypasses the routine.
    if (_currentStepIndex == 0)
        LoadNextGameTemplate();
    else
        StartRoutine(LoadNextMiniGame());
}

int GameSequenceHandler::StepCount() const {
    return int(haveRandomGame ? _miniGameGroupTemplateAddresses.size() : miniGameTemplateAddresses.size());
}

MiniGame* GameSequenceHandler::currentGame() const {
    return _currentGame.get();
}

// Gives an empty string for an index past the end and for a random pick that throws;
// LoadNextGameTemplate turns that into Stop. A group is drawn from anew on every call, so ask once
// per step.
std::string GameSequenceHandler::GetNextGameTemplateAddress() {
    size_t step = size_t(_currentStepIndex);
    if (!haveRandomGame)
        return step < miniGameTemplateAddresses.size() ? miniGameTemplateAddresses[step] : "";
    try {
        if (step >= _miniGameGroupTemplateAddresses.size()) return "";
        return NEL::GameUtils::CollectionsExtension::GetRandomElement(
            _miniGameGroupTemplateAddresses[step].miniGamesGroup);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("GameSequenceHandler: no address picked for step ") +
                             std::to_string(step) + ": " + e.what());
        return "";
    }
}

// A blank address stops the sequence before the catalogue is asked, and a null handle stops it
// right after. A load that starts but fails arrives in OnTemplateLoaded with a null object
// instead.
void GameSequenceHandler::LoadNextGameTemplate() {
    std::string address = GetNextGameTemplateAddress();
    if (IsBlank(address)) {
        Stop("GameSequenceHandler: no mini game address for step " + std::to_string(_currentStepIndex) +
             " of " + gameObject().name);
        return;
    }
    // Tested again when the load ends, since this component may be destroyed meanwhile; the
    // address is copied because the local is gone by then.
    engine::Ref<GameSequenceHandler> self(this);
    _templateLoad = AssetCatalogHelper::Instance().LoadAsset<engine::GameObject>(
        address, [self, address](engine::GameObject* loaded) {
            if (self) self->OnTemplateLoaded(loaded, address);
        });
    if (!_templateLoad) Stop("GameSequenceHandler: the catalogue has no mini game \"" + address + "\"");
}

// Turns a loaded template into the running step. Each early return goes through Stop, which leaves
// _isGameLoading set, so _currentStepIndex moves on only when a MiniGame is in place.
void GameSequenceHandler::OnTemplateLoaded(engine::GameObject* loaded, const std::string& address) {
    if (!loaded) {
        Stop("GameSequenceHandler: the mini game \"" + address + "\" could not be loaded");
        return;
    }
    engine::GameObject& copy = engine::Object::Instantiate(*loaded, &transform(), false);
    MiniGame* game = copy.GetComponent<MiniGame>();
    _currentGame = game;
    if (!game) {
        Stop("GameSequenceHandler: the template \"" + address + "\" has no MiniGame on its root");
        return;
    }
    copy.transform().SetPosition(engine::Vector3::zero);
    copy.transform().SetLocalScale(engine::Vector3::one);
    copy.transform().SetRotation(engine::Quaternion::identity);
    // The confetti choice is fixed here, at load, whereas the curtain style is read again when the
    // curtain closes; changing playConfettiOnEnd during play has no effect.
    _toShowConfetti = game->playConfettiOnEnd;
    loadingTransitionType = game->nextGameTransitionType;
    game->onGameComplete.AddListener(*this, [this] { _LoadNextMiniGame(); });
    if (_currentStepIndex != 0) {
        HandleTransition(TransitionType::Out);
    } else {
        engine::Ref<GameSequenceHandler> self(this);
        engine::Ref<MiniGame> first(game);
        LoadingSceneHandler::RevealOrFreeTouch([self, first] {
            if (!self) return;
            if (first) first->InitGame();
            // Only the first step comes through here, so a sequence of five mini-games adds 1 to
            // the counter, not 5.
            ++rateUsCounter;
        });
    }
    _isGameLoading = false;
    // With three steps the index reads 1, 2 and 3 after the loads; the completion at 3 finds 3 >=
    // 3 in LoadNextMiniGame and ends the sequence.
    ++_currentStepIndex;
}

// In closes the curtain over the finished mini-game; Out hands the new one's InitGame to the
// reveal as its callback, or calls it at once without a hub.
void GameSequenceHandler::HandleTransition(TransitionType transitionType) {
    // Without the hub nothing closes; the next mini-game then starts without a curtain.
    PluginManager* hub = PluginManager::Instance();
    switch (transitionType) {
        case TransitionType::In:
            if (!hub) return;
            // A mini-game may change its curtain style while it runs: the finished one's current
            // choice closes the curtain.
            if (MiniGame* finished = _currentGame.get())
                loadingTransitionType = finished->nextGameTransitionType;
            if (auto* curtain = LoadingSceneHandler::Instance()) curtain->StartLoading(loadingTransitionType);
            return;
        case TransitionType::Out: {
            engine::Ref<GameSequenceHandler> self(this);
            engine::Ref<MiniGame> game = _currentGame;
            auto start = [self, game] {
                if (self && game) game->InitGame();
            };
            if (!hub)
                start();
            else
                LoadingSceneHandler::RevealOrFreeTouch(start);
            return;
        }
    }
    // Both known values return above, so only a number cast to the enum can get here.
    throw engine::ArgumentOutOfRangeError("GameSequenceHandler: unknown transition type");
}

// The end check sits between the celebration and the curtain, so the last mini-game still gets its
// victory but is neither covered nor destroyed by this routine.
engine::Routine GameSequenceHandler::LoadNextMiniGame() {
    if (_toShowConfetti) {
        if (victoryAnimator)
            victoryAnimator->SetTrigger(VictoryTrigger);
        else
            engine::Log::Warning(
                "GameSequenceHandler: no victory animator; the victory wait runs without confetti.");
        if (PluginManager* hub = PluginManager::Instance()) hub->PlaySound(victorySoundClip.get());
        // The waits add up to 2 + 2 + 0.5 + 0.5 = 5 seconds, with or without an animator.
        co_await _twoSeconds;
        co_await _twoSeconds;
        co_await _halfSecond;
        co_await _halfSecond;
    }
    if (_currentStepIndex >= StepCount()) {
        OnSequenceOver();
        co_return;
    }
    HandleTransition(TransitionType::In);
    // Gives the curtain time to close, so the ad request and the unloading come after it.
    co_await _halfSecond;
    if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) ads->ShowInterstitialAd();
    if (MiniGame* finished = _currentGame.get()) {
        // Listeners hear of the unload while the mini-game still exists, hence before Destroy.
        finished->onGameUnload.Invoke();
        engine::Object::Destroy(&finished->gameObject());
    }
    // Cleared now so that currentGame() gives null until the next copy is placed.
    _currentGame.Reset();
    MiniGameAudioHandler::StopAllInScene();
    LoadNextGameTemplate();
}

void GameSequenceHandler::OnSequenceOver() {
    OnSequenceCompleteEvent.Invoke();
    onSequenceComplete.Invoke();
    engine::Log::Info("Sequence Over");
    AnalyticsHandler::LogEvent(
        AnalyticsEvents::GameSequenceCompleted(engine::Time::time - sequenceStartTime, gameObject().name));
    // Reset before the delayed dialog, so the back action, which asks for the same dialog when the
    // counter is above 2, does not ask for a second one.
    rateUsCounter = 0;
    Library::Extensions::ComponentExtensions::Invoke(
        *this,
        [] {
            // The hub is looked up when the delay ends, not captured, since it may be gone by
            // then.
            if (PluginManager* hub = PluginManager::Instance()) hub->ShowRateUsDialog();
        },
        0.5f, false);
}

void GameSequenceHandler::GoBack() {
    engine::Log::Info("Showing Next Game Popup. Going Back Is Disabled");
}

void GameSequenceHandler::Stop(const std::string& error) {
    engine::Log::Error(error);
    // Left set on purpose: each later advance then ends at the guard in _LoadNextMiniGame, so the
    // failed step is neither retried nor skipped.
    _isGameLoading = true;
    GoBack();
    LoadingSceneHandler::RevealOrFreeTouch();
}

// The record written must be the one GameLoader::ChosenGameName reads: with GameIndex -1 the name
// becomes categoryName, with GameIndex 2 it becomes gameTemplateName. A missing record is created
// first, and the write precedes the scene switch because the new scene's loader takes its sequence
// from there.
void GameSequenceHandler::LoadNextSequence(const std::string& sequenceName) {
    using YolBase::MainApp::SelectionScenePreference;
    using YolBase::MainApp::SubSelectionScenePreference;
    if (SubSelectionScenePreference::GameIndex == -1) {
        if (!SelectionScenePreference::CategoryData) SelectionScenePreference::CategoryData.emplace();
        SelectionScenePreference::CategoryData->categoryName = sequenceName;
    } else {
        if (!SubSelectionScenePreference::GameData) SubSelectionScenePreference::GameData.emplace();
        SubSelectionScenePreference::GameData->gameTemplateName = sequenceName;
    }
    if (PluginManager* hub = PluginManager::Instance())
        hub->SwitchSceneAndWait(GameScenes::GameScene, true);
    else
        engine::Log::Error("GameSequenceHandler.LoadNextSequence: no hub to open the game scene.");
}

ENGINE_REFLECT(MiniGameGroupAddress, "YolBase.Core.Scripts.MiniGameGroupAddress") {
    type.Field("miniGamesGroup", &MiniGameGroupAddress::miniGamesGroup);
}

ENGINE_REFLECT_ENUM(TransitionType, "YolBase.Core.Scripts.TransitionType", {{"In", 0}, {"Out", 1}});

// Settings are registered by name, while run state such as _currentStepIndex, _currentGame and
// _isGameLoading is left out. The methods are listed so that they can be found by name.
ENGINE_REFLECT(GameSequenceHandler, "YolBase.Core.Scripts.GameSequenceHandler") {
    using T = GameSequenceHandler;
    type.Base<engine::Behaviour>();
    type.Field("bgMusic", &T::bgMusic);
    type.Field("haveRandomGame", &T::haveRandomGame);
    type.Field("VictoryTemplateName", &T::VictoryTemplateName);
    type.Field("victoryAnimator", &T::victoryAnimator);
    type.Field("victorySoundClip", &T::victorySoundClip);
    type.Field("onSequenceComplete", &T::onSequenceComplete);
    type.Field("miniGameTemplateAddresses", &T::miniGameTemplateAddresses);
    type.Field("_miniGameGroupTemplateAddresses", &T::_miniGameGroupTemplateAddresses);
    type.Field("loadingTransitionType", &T::loadingTransitionType);
    type.Method("_LoadNextMiniGame", &T::_LoadNextMiniGame);
    type.Method("SkipCurrentGame", &T::SkipCurrentGame);
    type.Method("GoBack", &T::GoBack);
    type.Method("LoadNextSequence", &T::LoadNextSequence);
}

}  // namespace YolBase::Core::Scripts
