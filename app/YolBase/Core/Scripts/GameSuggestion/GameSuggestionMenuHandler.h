#pragma once
#include <vector>

#include "app/YolBase/Core/Scripts/GameSuggestion/GameDataAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
namespace ui {
class Image;
}
}  // namespace engine

// The game scene's play-next panel. When an ordered sequence ends
// (GameSequenceHandler::OnSequenceCompleteEvent) it fades in over the last mini-game with three
// suggestions: the game just played first, then two other distinct games at random. After
// 0.25 s + 7 s of a radial timer the third suggestion starts by itself. Every way out is a
// scene change; the first tap wins and stops the timer.
class GameSuggestionMenuHandler : public engine::Behaviour {
public:
    struct ButtonData {
        engine::Ref<engine::Button> Btn;
        // The image on the button that shows the game's picture.
        engine::Ref<engine::ui::Image> Icon;
    };

    // Seconds: the timer's start delay and its run.
    static constexpr float AUTO_PLAY_DELAY = 0.25f;
    static constexpr float AUTO_PLAY_DURATION = 7.0f;
    static constexpr int SUGGESTION_COUNT = 3;

    // The dimmed backdrop; its object is the whole panel.
    engine::Ref<engine::ui::Image> _panel;
    // The radial timer, filled from its scene-set amount to 1.
    engine::Ref<engine::ui::Image> _autoPlayTimer;
    engine::Ref<engine::Button> _autoPlayButton;
    std::vector<ButtonData> _buttonData;
    // Every game that can be suggested; at least three distinct ones for a full panel.
    std::vector<engine::Ref<GameDataAsset>> _gameDataAssets;
    std::vector<engine::Ref<GameDataAsset>> _gameDataSuggestions;
    std::vector<engine::Color> _randomColors;
    int _nextGameIndex = 0;
    engine::Event<> OnAutoPlayTimerEnd;

    void Start() override;
    void OnDestroy() override;

    // Driven by the sequence-complete event; public so a scene without a sequence can drive it.
    void ButtonsSetup();
    void Show();
    void LoadThirdSuggestedGame();
    void LoadGame();

    // Up to three distinct entries (by Name): the current choice's entry first, then random
    // others. Fewer when fewer distinct games exist (logged).
    std::vector<engine::Ref<GameDataAsset>> GetGameDataSuggestions() const;
    // Three distinct colours of CookingEnums::ButtonColor, in the order they were drawn.
    static std::vector<engine::Color> GetRandomColors();

    bool timerRunning() const { return _timerTween.IsActive(); }

private:
    int _setupListener = -1;
    int _showListener = -1;
    bool _leaving = false;
    engine::tween::Tween _timerTween;
};
