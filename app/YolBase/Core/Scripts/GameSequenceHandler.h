#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/YolBase/Core/Scripts/MiniGameGroupAddress.h"
#include "app/YolBase/Core/Scripts/TransitionType.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingTransitionType.h"
#include "app/extensions/SingletonComponent.h"
#include "app/extensions/WaitForAssetCatalogHelper.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"

namespace engine {
class Animator;
class AudioClip;
}  // namespace engine

namespace YolBase::Core::Scripts {

class MiniGame;
class NamedObjectPool;

// The ordered mini-game sequence driver on the root of a sequence template. It loads its steps'
// templates one after another from the asset catalogue, starts each behind the loading curtain,
// plays the victory routine between them, closes the curtain, asks for an interstitial and
// unloads the finished one; at the end it raises the sequence-complete events, sends analytics
// and asks for the rate-us dialog. Main thread only.
class GameSequenceHandler : public NEL::GameUtils::SingletonComponent<GameSequenceHandler> {
public:
    // Raised first when any sequence ends (the game loader and the play-next panel listen).
    // Lives for the run; listeners added with an owner are skipped once it dies.
    static inline engine::Event<> OnSequenceCompleteEvent;
    // The shared rate-us counter, kept with the selection records so the menus reach it too.
    static inline int& rateUsCounter = YolBase::MainApp::RateUsRecord::rateUsCounter;
    // The victory animator trigger.
    static inline const std::string VictoryTrigger = "victory";

    engine::Ref<engine::AudioClip> bgMusic;
    // Steps come from _miniGameGroupTemplateAddresses (one random pick per group) when set.
    bool haveRandomGame = false;
    std::string VictoryTemplateName = "Confetti_1";
    // The first animator of the instantiated victory object.
    engine::Ref<engine::Animator> victoryAnimator;
    engine::Ref<engine::AudioClip> victorySoundClip;
    // Raised at the end of the sequence, right after the static event.
    engine::Event<> onSequenceComplete;
    std::vector<std::string> miniGameTemplateAddresses;
    std::vector<MiniGameGroupAddress> _miniGameGroupTemplateAddresses;
    // The current mini-game's nextGameTransitionType: copied when it loads and read again from
    // it when the curtain closes behind it.
    Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType loadingTransitionType =
        Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition;
    // Game-clock seconds at creation.
    float sequenceStartTime = 0.0f;
    // The sequence's store, on the child "Game Object Pool" made at creation.
    engine::Ref<NamedObjectPool> objectPool;

    // The advance handler, added to each mini-game's onGameComplete. While a step is loading (and
    // for good after the sequence ended or stopped) it only logs "Next Game is already loading".
    void _LoadNextMiniGame();
    // The same as _LoadNextMiniGame, for template wiring.
    void SkipCurrentGame() { _LoadNextMiniGame(); }
    // Logs "Showing Next Game Popup. Going Back Is Disabled" and does nothing else.
    void GoBack();
    // Replaces the whole sequence: writes the name into the selection record the game loader
    // reads and opens the game scene anew behind the curtain.
    void LoadNextSequence(const std::string& sequenceName);

    // The number of steps: addresses, or groups with haveRandomGame.
    int StepCount() const;
    // Index of the next step to load; 0 while the first mini-game is still to come.
    int currentStepIndex() const { return _currentStepIndex; }
    MiniGame* currentGame() const;
    bool isGameLoading() const { return _isGameLoading; }

    void Start() override;

protected:
    void OnCreate() override;

private:
    engine::Routine StartSequence();
    // The between-games routine.
    engine::Routine LoadNextMiniGame();
    std::string GetNextGameTemplateAddress();
    void LoadNextGameTemplate();
    void OnTemplateLoaded(engine::GameObject* loaded, const std::string& address);
    void HandleTransition(TransitionType transitionType);
    void OnSequenceOver();
    // Stops the sequence after a failure: logs the error, GoBack, and lifts the curtain so the
    // child can leave with the back key.
    void Stop(const std::string& error);

    engine::Ref<MiniGame> _currentGame;
    bool _toShowConfetti = false;
    int _currentStepIndex = 0;
    bool _isGameLoading = false;
    engine::WaitForSeconds _halfSecond{0.5f};
    engine::WaitForSeconds _twoSeconds{2.0f};
    // Loads in flight: the catalogue drops a load nobody holds.
    std::shared_ptr<NEL::AssetCatalogHelper::WaitForAssetCatalogHelper> _victoryLoad;
    std::shared_ptr<NEL::AssetCatalogHelper::WaitForAssetCatalogHelper> _templateLoad;
};

}  // namespace YolBase::Core::Scripts
