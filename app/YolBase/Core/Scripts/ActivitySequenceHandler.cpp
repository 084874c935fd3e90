/*
 * Runs mini games back to back as a chain of routines. OnCreate fills the address queue, and Start
 * launches StartActivities, which loads the first templates and begins an advance with no finished
 * game. An advance runs the confetti step, destroys the finished game, instantiates the front of
 * the template queue and starts loading a replacement; the new game's completion event then starts
 * the next advance. Fail sets _stopped, which the routines check after their waits, so the chain
 * ends there.
 */
#include "app/YolBase/Core/Scripts/ActivitySequenceHandler.h"

#include <algorithm>
#include <cctype>

#include "app/YolBase/Core/Scripts/GameLoader.h"
#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/Core/Scripts/MiniGameAudioHandler.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "app/extensions/CustomExtensions.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace YolBase::Core::Scripts {

using NEL::AssetCatalogHelper::AssetCatalogHelper;
using Zavrin::Modules::AudioHandler::AudioHandler;

namespace {
const char* const INVALID_ADDRESS = "ActivitySequenceHandler: Invalid address in activity sequence";

// An empty string counts as blank too, since all_of is true for an empty range. The unsigned char
// parameter matters: std::isspace is undefined for the negative values a plain char can hold.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

// With divisor 3 the counts 1, 4 and 7 give no confetti, while 0, 2, 3, 5 and 6 do. With divisor 1
// the remainder is 0 for every count, so the confetti always shows.
bool ActivitySequenceHandler::ShowsConfetti(int gamesCompleted, int divisor) {
    divisor = std::max(1, divisor);
    return !(gamesCompleted != 0 && gamesCompleted % divisor == 1);
}

void ActivitySequenceHandler::OnCreate() {
    SingletonComponent::OnCreate();
    if (bgMusic) {
        if (auto* audio = AudioHandler::Instance()) audio->ChangeBgMusic(bgMusic.get());
    }
    ResetActivitySequence();
    transform().SetPosition(engine::Vector3::zero);
    engine::Log::Info("ActivitySequenceHandler created on " + gameObject().name);
}

// Shuffles a copy, so the configured order of miniGameTemplateAddresses is kept. Each refill is
// shuffled on its own, so the last address of one pass can come up again as the first of the next.
void ActivitySequenceHandler::ResetActivitySequence() {
    _activitySequence.clear();
    std::vector<std::string> addresses = miniGameTemplateAddresses;
    if (randomizeActivitySequence) CustomExtensions::Shuffle(addresses);
    _activitySequence.assign(addresses.begin(), addresses.end());
}

void ActivitySequenceHandler::Start() {
    if (showConfettiAfterGames < 1) {
        engine::Log::Warning("ActivitySequenceHandler: showConfettiAfterGames " +
                             std::to_string(showConfettiAfterGames) + " is below 1; using 1.");
        showConfettiAfterGames = 1;
    }
    StartRoutine(StartActivities());
}

engine::Routine ActivitySequenceHandler::StartActivities() {
    AssetCatalogHelper& catalogue = AssetCatalogHelper::Instance();
    if (auto ready = AssetCatalogHelper::WaitForInit()) co_await ready;
    // Awaited in full so that the first advance finds a template; later loads run beside the game
    // being played. activityPrecacheCount must be at least 1, because with 0 nothing is queued and
    // the first advance ends in Fail.
    co_await CacheMiniGames(activityPrecacheCount);
    // A failure inside CacheMiniGames ends only that routine, so the flag has to be checked here
    // as well.
    if (_stopped) co_return;
    // Shared between this routine and the load callback, so the callback has a valid place to
    // write to whichever of the two ends first.
    auto confetti = std::make_shared<engine::Ref<engine::GameObject>>();
    auto load = catalogue.LoadAsset<engine::GameObject>(
        confettiTemplateName, [confetti](engine::GameObject* loaded) { *confetti = loaded; });
    if (load) co_await load;
    if (*confetti) {
        engine::Camera* camera = engine::Camera::main();
        engine::GameObject& copy =
            engine::Object::Instantiate(*confetti->get(), camera ? &camera->transform() : nullptr, true);
        _confettiAnimator = copy.GetComponentInChildren<engine::Animator>();
    } else {
        engine::Log::Warning("ActivitySequenceHandler: no confetti \"" + confettiTemplateName +
                             "\"; the confetti waits run without it.");
    }
    engine::Log::Info("Starting activity sequence");
    // This advance raises _gamesCompleted from -1 to 0, and ShowsConfetti is true for 0, so the
    // confetti wait also runs before the first activity. The curtain is told to open without
    // waiting for the advance to finish.
    StartRoutine(LoadNextMiniGame({}));
    Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::RevealOrFreeTouch();  // no end action
}

engine::Routine ActivitySequenceHandler::CacheMiniGames(int count) {
    engine::Log::Info(engine::Format("Caching {0} mini games", count));
    for (int i = 0; i < count && !_stopped; ++i) {
        // Refills in mid-batch when the list is shorter than the count: with two addresses and a
        // count of 3, the third load takes the first address of a new pass. The second check
        // catches an empty list, which no refill can help.
        if (_activitySequence.empty()) ResetActivitySequence();
        if (_activitySequence.empty()) {
            Fail("ActivitySequenceHandler: the activity list of " + gameObject().name + " is empty");
            co_return;
        }
        std::string address = _activitySequence.front();
        _activitySequence.pop_front();
        if (IsBlank(address)) {
            Fail(INVALID_ADDRESS);
            co_return;
        }
        auto loaded = std::make_shared<engine::Ref<engine::GameObject>>();
        auto load = AssetCatalogHelper::Instance().LoadAsset<engine::GameObject>(
            address, [loaded](engine::GameObject* asset) { *loaded = asset; });
        // Two failures are told apart: no load handle means the catalogue has no such address,
        // while a finished load that left the reference null means the asset did not arrive.
        if (!load) {
            Fail(std::string(INVALID_ADDRESS) + ": no catalogue entry for \"" + address + "\"");
            co_return;
        }
        co_await load;
        if (!*loaded) {
            Fail(std::string(INVALID_ADDRESS) + ": \"" + address + "\" could not be loaded");
            co_return;
        }
        _cachedMiniGames.push_back(*loaded);
        engine::Log::Info("Cached Size increased to " + std::to_string(_cachedMiniGames.size()));
    }
}

// The finished game is held by reference across the confetti wait. If it is destroyed in the
// meantime, the unload step is skipped and the advance goes on.
engine::Routine ActivitySequenceHandler::LoadNextMiniGame(engine::Ref<MiniGame> finished) {
    ++_gamesCompleted;
    co_await HandleConfetti();
    if (_stopped) co_return;
    if (MiniGame* game = finished.get()) {
        // Raised before Destroy, so listeners can still reach the game and its object.
        game->onGameUnload.Invoke();
        engine::Object::Destroy(&game->gameObject());
    }
    MiniGameAudioHandler::StopAllInScene();
    // True only for the advance that opens the first activity, so one run of this handler adds 1
    // to the counter however many activities are played. GameLoader::OnBackButtonPressed reads it.
    if (_gamesCompleted == 0) ++GameSequenceHandler::rateUsCounter;
    _LoadNextMiniGame();
}

// Returns at once when the rule says no, so the next activity follows without the wait. A missing
// animator drops only the animation; sound and wait still run.
engine::Routine ActivitySequenceHandler::HandleConfetti() {
    if (!ShowsConfetti(_gamesCompleted, showConfettiAfterGames)) co_return;
    if (_confettiAnimator) _confettiAnimator->SetTrigger(VictoryTrigger);
    if (auto* audio = AudioHandler::Instance()) audio->PlaySound(victorySoundClip.get());
    co_await engine::WaitForSeconds(VICTORY_WAIT_SECONDS);
}

void ActivitySequenceHandler::_LoadNextMiniGame() {
    engine::Log::Info("Loading next mini game");
    // Templates released with an earlier scene are skipped.
    while (!_cachedMiniGames.empty() && !_cachedMiniGames.front()) _cachedMiniGames.pop_front();
    if (_cachedMiniGames.empty()) {
        Fail("ActivitySequenceHandler: no mini game is loaded to play next");
        return;
    }
    engine::Ref<engine::GameObject> next = _cachedMiniGames.front();
    _cachedMiniGames.pop_front();
    engine::GameObject& copy = engine::Object::Instantiate(*next, &transform(), false);
    MiniGame* game = copy.GetComponent<MiniGame>();
    _currentGame = game;
    if (!game) {
        Fail(INVALID_ADDRESS);
        return;
    }
    copy.transform().SetPosition(engine::Vector3::zero);
    copy.transform().SetLocalScale(engine::Vector3::one);
    copy.transform().SetRotation(engine::Quaternion::identity);
    // The flag, _currentGame and the listener must all be in place before InitGame. A game that
    // completes inside that call would otherwise have its completion dropped, and the sequence
    // would stand still.
    _advancing = false;
    engine::Ref<MiniGame> activity(game);
    game->onGameComplete.AddListener(*this, [this, activity] { OnActivityComplete(activity); });
    game->InitGame();
    // Replaces the template just taken while the new activity is already being played.
    StartRoutine(CacheMiniGames(1));
}

void ActivitySequenceHandler::OnActivityComplete(const engine::Ref<MiniGame>& activity) {
    if (_stopped) return;
    if (_advancing || activity.get() != _currentGame.get()) {
        std::string name = activity ? activity->gameObject().name : std::string("a destroyed activity");
        engine::Log::Warning("ActivitySequenceHandler: " + name +
                             " is no longer the current activity; its completion starts no advance.");
        return;
    }
    // Set before the routine starts, because the confetti wait leaves time for a second completion
    // to arrive before _LoadNextMiniGame clears the flag.
    _advancing = true;
    StartRoutine(LoadNextMiniGame(activity));
}

// _stopped is set before leaving, so a routine that resumes during the switch ends at its next
// check. Without a GameLoader the reveal is skipped here, because GoBack makes the same call on
// its own path for that case.
void ActivitySequenceHandler::Fail(const std::string& error) {
    engine::Log::Error(error);
    _stopped = true;
    // The curtain opens while the switch away runs, so touch is free whatever the next scene does.
    if (GameLoader::Instance())
        Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::RevealOrFreeTouch();
    GoBack();
}

void ActivitySequenceHandler::GoBack() {
    if (GameLoader* loader = GameLoader::Instance()) {
        loader->OnBackButtonPressed(true);
        return;
    }
    engine::Log::Error("ActivitySequenceHandler: no GameLoader to leave the game; lifting the curtain.");
    Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::RevealOrFreeTouch();
}

MiniGame* ActivitySequenceHandler::currentGame() const {
    return _currentGame.get();
}

engine::Animator* ActivitySequenceHandler::confettiAnimator() const {
    return _confettiAnimator.get();
}

ENGINE_REFLECT(ActivitySequenceHandler, "YolBase.Core.Scripts.ActivitySequenceHandler") {
    using T = ActivitySequenceHandler;
    type.Base<engine::Behaviour>();
    type.Field("bgMusic", &T::bgMusic);
    type.Field("randomizeActivitySequence", &T::randomizeActivitySequence);
    type.Field("activityPrecacheCount", &T::activityPrecacheCount);
    type.Field("miniGameTemplateAddresses", &T::miniGameTemplateAddresses);
    type.Field("confettiTemplateName", &T::confettiTemplateName);
    type.Field("victorySoundClip", &T::victorySoundClip);
    type.Field("showConfettiAfterGames", &T::showConfettiAfterGames);
    type.Method("GoBack", &T::GoBack);
}

}  // namespace YolBase::Core::Scripts
