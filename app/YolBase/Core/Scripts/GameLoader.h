#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/extensions/SingletonComponent.h"
#include "app/extensions/WaitForAssetCatalogHelper.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

// The entry component of the game scene: loads the chosen sequence template from the asset
// catalogue and instantiates it under itself, registers the game scene's back action, and reports
// leaving the game and the time spent. Main thread only.
class GameLoader : public NEL::GameUtils::SingletonComponent<GameLoader> {
public:
    // Raised on every back path, before the scene switch.
    engine::Event<> OnBackPressed;
    // Address of the loaded sequence template; also the value of "time_spent".
    std::string _gameTemplateName;
    // Game-clock seconds when the template was instantiated; 0 when none was.
    float _startTime = 0.0f;

    // The registered back action: with rateUsCounter above 2 resets it, asks for the rate-us
    // dialog 0.5 s later and logs "RateUs call on back press"; then OnBackButtonPressed(true).
    void OnBackButtonPressed();
    // Leaves the game scene: click sound when `playSound`, mini-game sounds stopped, OnBackPressed,
    // switch to the sub-selection screen (game index not -1) or the selection screen with an
    // interstitial behind the curtain, default music, then LogEvent. No rate-us rule.
    void OnBackButtonPressed(bool playSound);
    // The scene switch of OnBackButtonPressed(true) alone: the registered action's fallback once
    // the game scene is gone (a 3D game opened from the play-next panel registers nothing).
    static void LeaveGameScene(bool playSound);
    // Sends "back_button" ("from_screen" "game_screen") and "time_spent". Also runs at every
    // sequence end, as a listener of GameSequenceHandler::OnSequenceCompleteEvent.
    void LogEvent();

    // The chosen sequence name from the selection records: the category name when the game index
    // is -1, else the sub-selection's game template name; nullopt when that record is missing.
    static std::optional<std::string> ChosenGameName();

    void Start() override;

protected:
    void OnRelease() override;

private:
    engine::Routine LoadGame();
    static void StopGameSounds(bool playClick);
    static void SwitchOutOfGame();
    // Logs the error and lifts the curtain; the back key stays registered.
    void Fail(const std::string& error);

    int _sequenceListener = 0;
    std::shared_ptr<NEL::AssetCatalogHelper::WaitForAssetCatalogHelper> _load;
};
