#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/extensions/SingletonComponent.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"

namespace engine {
class Animator;
class AudioClip;
}  // namespace engine

namespace YolBase::Core::Scripts {

class MiniGame;

// The endless driver on the root of an activity template: plays its addresses in a loop,
// reshuffled on every pass, with templates loaded ahead so the next activity shows at once. No
// curtain and no interstitial between activities; a 4.5 s confetti routine by a counting rule.
// It never ends by itself: the player leaves with the back key. Main thread only.
class ActivitySequenceHandler : public NEL::GameUtils::SingletonComponent<ActivitySequenceHandler> {
public:
    static inline const std::string VictoryTrigger = "victory";
    // Seconds of game time the confetti routine waits.
    static constexpr float VICTORY_WAIT_SECONDS = 4.5f;

    engine::Ref<engine::AudioClip> bgMusic;
    // Every refill of the address queue is a shuffled copy of the list.
    bool randomizeActivitySequence = true;
    // Templates loaded before the first activity starts.
    int activityPrecacheCount = 3;
    // The activity list; an empty one leaves the game with an error.
    std::vector<std::string> miniGameTemplateAddresses;
    std::string confettiTemplateName = "Confetti_1";
    engine::Ref<engine::AudioClip> victorySoundClip;
    // Divisor of the confetti rule; below 1 counts as 1 (warned at start).
    int showConfettiAfterGames = 3;

    // Leaves the game through GameLoader::OnBackButtonPressed(true) (no rate-us rule). Without a
    // loader it lifts the curtain so the child is not stuck behind it.
    void GoBack();

    // Whether the advance after `gamesCompleted` advances plays the confetti: always for 0, else
    // unless gamesCompleted mod divisor is 1 (a divisor below 1 counts as 1).
    static bool ShowsConfetti(int gamesCompleted, int divisor);

    MiniGame* currentGame() const;
    int gamesCompleted() const { return _gamesCompleted; }
    size_t cachedCount() const { return _cachedMiniGames.size(); }
    engine::Animator* confettiAnimator() const;

    void Start() override;

protected:
    void OnCreate() override;

private:
    void ResetActivitySequence();
    engine::Routine StartActivities();
    engine::Routine CacheMiniGames(int count);
    // The advance away from `finished` (null at the start).
    engine::Routine LoadNextMiniGame(engine::Ref<MiniGame> finished);
    engine::Routine HandleConfetti();
    void _LoadNextMiniGame();
    void OnActivityComplete(const engine::Ref<MiniGame>& activity);
    // Logs the error and leaves the game.
    void Fail(const std::string& error);

    engine::Ref<MiniGame> _currentGame;
    std::deque<engine::Ref<engine::GameObject>> _cachedMiniGames;
    std::deque<std::string> _activitySequence;
    engine::Ref<engine::Animator> _confettiAnimator;
    int _gamesCompleted = -1;
    // Set from a completion of the current activity until the next one starts, so a second
    // completion never starts a second advance that would unload the next activity.
    bool _advancing = false;
    bool _stopped = false;
};

}  // namespace YolBase::Core::Scripts
