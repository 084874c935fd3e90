#pragma once
#include <string>

#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingTransitionType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace engine {
class AudioClip;
}

namespace YolBase::Core::Scripts {

class GameSequenceHandler;

// The base component on the root of every mini-game template. A sequence driver instantiates the
// template, listens to onGameComplete, starts it with InitGame and destroys it after completion.
// The template's logic starts from onGameInit and ends with one EndGame. Main thread only.
class MiniGame : public engine::Behaviour {
public:
    // The ordered driver among the object's parents, found at creation; empty under the endless driver.
    engine::Ref<GameSequenceHandler> gameSequenceHandler;
    // The curtain style the ordered driver closes with when it leaves this mini-game.
    Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType nextGameTransitionType =
        Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition;
    // Whether the ordered driver plays its victory routine after this mini-game.
    bool playConfettiOnEnd = true;
    // Raised by EndGame, before the analytics event; the drivers' advance handlers run inside it.
    engine::Event<> onGameComplete;
    // Raised by InitGame; templates bind the start of their logic here.
    engine::Event<> onGameInit;
    // Raised by a driver just before it destroys the mini-game.
    engine::Event<> onGameUnload;
    // Game-clock seconds at creation (Time::timeAsDouble); "mini_game_completed" measures from here.
    double miniGameStartTime = 0.0;
    // Shows (true) or hides (false) the banner while this mini-game exists.
    bool showBannerAd = true;

    // Runs the creation step; a subclass that needs Awake overrides OnCreated instead.
    void Awake() override { OnCreated(); }

    // The creation step: driver lookup, start time, banner switch. Overrides call this first.
    virtual void OnCreated();
    // Raises onGameInit. The ordered driver calls it once the curtain has lifted, the endless
    // driver right after instantiation.
    virtual void InitGame();
    // Logs "Game Ended: <name>", raises onGameComplete, then sends "mini_game_completed".
    // Unguarded: every call raises the event and sends one more analytics event.
    void EndGame();
    // EndGame after `delay` seconds of game time; dropped if this object dies or goes inactive first.
    void EndGame(float delay);
    // Through the hub, without a gate of its own; logged and skipped without a hub.
    void PlaySound(engine::AudioClip* audioClip);
    void PlayBgSound(engine::AudioClip* audioClip);
    // Closes the loading curtain in the given LoadingTransitionType (as an integer for bindings).
    void ShowLoadingTransition(int transitionType);
    // Opens the curtain with no end action.
    void StopLoadingTransition();

    // The seconds group of a play time: "0-5 seconds" below 5 s ... "46-60 seconds", then "1+ minute".
    static std::string GetTimeGroups(float time);
    // The analytics name cleaning (template extension, "(Clone)", every "/"), then every "./".
    static std::string RemoveTemplateAndCloneText(std::string str);
};

}  // namespace YolBase::Core::Scripts
