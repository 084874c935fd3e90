/*
 * Offers a few games when a sequence ends and opens the one tapped, or the last one when a timer
 * runs out. Start picks the games and colours early and hides the panel; the sequence-complete
 * event then fills the buttons and shows them. Taps, the auto-play button and the timer each set
 * _nextGameIndex and meet in LoadGame. There _leaving lets only the first successful choice
 * through.
 */
#include "app/YolBase/Core/Scripts/GameSuggestion/GameSuggestionMenuHandler.h"

#include <algorithm>

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/Core/Scripts/GameSuggestion/CookingEnums.h"
#include "app/Zavrin/PluginManager.h"
#include "app/main_app/ChosenGame.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::MainApp::SelectionScenePreference;

// The games and colours are drawn once here, so the current game is the one recorded when the
// panel starts, not when the sequence ends. ButtonsSetup is added before Show because the buttons
// should be filled before they appear.
void GameSuggestionMenuHandler::Start() {
    _setupListener =
        GameSequenceHandler::OnSequenceCompleteEvent.AddListener(*this, [this] { ButtonsSetup(); });
    _showListener = GameSequenceHandler::OnSequenceCompleteEvent.AddListener(*this, [this] { Show(); });
    // A camera canvas placed from a template has no camera yet; the main one keeps it under the
    // loading curtain instead of above everything.
    if (auto* canvas = GetComponentInChildren<engine::Canvas>(true)) {
        if (canvas->renderMode == engine::RenderMode::ScreenSpaceCamera && !canvas->worldCamera)
            canvas->worldCamera = engine::Camera::main();
    }
    if (_panel) _panel->gameObject().SetActive(false);
    _gameDataSuggestions = GetGameDataSuggestions();
    _randomColors = GetRandomColors();
}

// The event is static and outlives this panel, so both listeners are taken off by id. Ids from 0
// up count as valid; -1 marks none and keeps a second call from removing anything.
void GameSuggestionMenuHandler::OnDestroy() {
    if (_setupListener >= 0) GameSequenceHandler::OnSequenceCompleteEvent.RemoveListener(_setupListener);
    if (_showListener >= 0) GameSequenceHandler::OnSequenceCompleteEvent.RemoveListener(_showListener);
    _setupListener = _showListener = -1;
}

// Puts the game being played first, if it is among the assets, and fills the rest at random
// without repeating a Name. With assets A, B, B, C and B current, chosen starts as B, remaining
// becomes A and C, and the draws take from those two.
std::vector<engine::Ref<GameDataAsset>> GameSuggestionMenuHandler::GetGameDataSuggestions() const {
    std::vector<engine::Ref<GameDataAsset>> chosen;
    auto isChosen = [&chosen](const GameDataAsset& asset) {
        return std::any_of(chosen.begin(), chosen.end(),
                           [&asset](const engine::Ref<GameDataAsset>& c) { return c->Name == asset.Name; });
    };
    std::string current;
    if (SelectionScenePreference::CategoryData)
        current = SelectionScenePreference::CategoryData->categoryName;
    for (const auto& asset : _gameDataAssets) {
        if (asset && asset->Name == current) {
            chosen.push_back(asset);
            break;
        }
    }
    // Drawing only from what is left ends even when fewer than three distinct games exist.
    std::vector<engine::Ref<GameDataAsset>> remaining;
    for (const auto& asset : _gameDataAssets) {
        if (!asset) continue;
        bool seen =
            isChosen(*asset) || std::any_of(remaining.begin(), remaining.end(),
                                            [&asset](const auto& r) { return r->Name == asset->Name; });
        if (!seen) remaining.push_back(asset);
    }
    while (int(chosen.size()) < SUGGESTION_COUNT && !remaining.empty()) {
        size_t pick = size_t(engine::Random::Range(0, int(remaining.size())));
        chosen.push_back(remaining[pick]);
        // Erasing the pick is what prevents duplicates and makes the loop end once the list is
        // empty.
        remaining.erase(remaining.begin() + std::ptrdiff_t(pick));
    }
    if (int(chosen.size()) < SUGGESTION_COUNT) {
        engine::Log::Error("GameSuggestionMenuHandler: only " + std::to_string(chosen.size()) +
                           " distinct games can be suggested; the panel shows fewer buttons.");
    }
    return chosen;
}

// Draws members without putting them back, so no two buttons share a member while the 14 last.
std::vector<engine::Color> GameSuggestionMenuHandler::GetRandomColors() {
    std::vector<int> members;
    for (int i = 0; i < CookingEnums::BUTTON_COLOR_COUNT; ++i) members.push_back(i);
    std::vector<engine::Color> colors;
    while (int(colors.size()) < SUGGESTION_COUNT && !members.empty()) {
        size_t pick = size_t(engine::Random::Range(0, int(members.size())));
        colors.push_back(CookingEnums::ButtonColorValue(CookingEnums::ButtonColor(members[pick])));
        members.erase(members.begin() + std::ptrdiff_t(pick));
    }
    return colors;
}

// Slot i ties together button i, suggestion i and colour i. A button without a suggestion is
// hidden, and one without a colour keeps its own.
void GameSuggestionMenuHandler::ButtonsSetup() {
    if (_autoPlayButton) _autoPlayButton->onClick.AddListener(*this, [this] { LoadThirdSuggestedGame(); });
    for (size_t i = 0; i < _buttonData.size(); ++i) {
        const ButtonData& data = _buttonData[i];
        if (!data.Btn) continue;
        if (i >= _gameDataSuggestions.size() || !_gameDataSuggestions[i]) {
            data.Btn->gameObject().SetActive(false);
            continue;
        }
        const GameDataAsset& suggestion = *_gameDataSuggestions[i];
        if (data.Icon) {
            if (suggestion.HasFullIcon) {
                data.Icon->transform().SetLocalScale({0.85f, 0.85f, 0.85f});
                if (auto* rect = data.Icon->GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition({0.0f, 7.0f});
            }
            data.Icon->SetSprite(suggestion.Icon.get());
        }
        if (i < _randomColors.size()) {
            const engine::Color color = _randomColors[i];
            if (auto* image = data.Btn->GetComponent<engine::ui::Image>()) image->SetColor(color);
            // The button's tint replaces its image's colour on every state change, so the tints
            // carry the colour too.
            auto shade = [&color](float f) {
                // Alpha is kept and only the RGB part darkens: a red of 0.90 becomes about 0.86
                // when highlighted and 0.70 when pressed.
                return engine::Color{color.r * f, color.g * f, color.b * f, color.a};
            };
            data.Btn->colors.normalColor = color;
            data.Btn->colors.highlightedColor = shade(0.96f);
            data.Btn->colors.selectedColor = shade(0.96f);
            data.Btn->colors.pressedColor = shade(0.78f);
        }
        // Copied into the listener by value, because the loop variable is gone by the time of the
        // tap.
        const int index = int(i);
        data.Btn->onClick.AddListener(*this, [this, index] {
            _nextGameIndex = index;
            LoadGame();
        });
    }
}

// The panel must be active before its fade and the button tweens, as Start switched it off. The
// auto-play timer starts here too, so the player has AUTO_PLAY_DELAY plus AUTO_PLAY_DURATION
// seconds to choose.
void GameSuggestionMenuHandler::Show() {
    if (_panel) {
        _panel->gameObject().SetActive(true);
        engine::tween::FadeTo(*_panel, 0.8f, 0.5f);
    }
    for (size_t i = 0; i < _buttonData.size(); ++i) {
        if (!_buttonData[i].Btn) continue;
        // Buttons pop in one after another: slots 0, 1 and 2 start at 0, 0.1 and 0.2 s and take
        // 0.2 s each.
        engine::tween::ScaleTo(_buttonData[i].Btn->transform(), 1.0f, 0.2f)
            .SetEase(engine::tween::Ease::OutBack)
            .SetDelay(0.1f * float(i));
    }
    if (_autoPlayTimer) {
        // The linear ease makes the fill show elapsed time evenly. The link ties the tween to this
        // component, whose members the completion callback uses.
        _timerTween = engine::tween::FillAmountTo(*_autoPlayTimer, 1.0f, AUTO_PLAY_DURATION)
                          .SetEase(engine::tween::Ease::Linear)
                          .SetDelay(AUTO_PLAY_DELAY)
                          .SetLink(*this)
                          .OnComplete([this] {
                              // Raised before LoadGame, so listeners run while the panel has not
                              // yet begun to leave.
                              OnAutoPlayTimerEnd.Invoke();
                              _nextGameIndex = SUGGESTION_COUNT - 1;
                              LoadGame();
                          });
    }
}

// Makes the same choice as the timer's end, the last slot, but without raising OnAutoPlayTimerEnd.
void GameSuggestionMenuHandler::LoadThirdSuggestedGame() {
    _nextGameIndex = SUGGESTION_COUNT - 1;
    LoadGame();
}

void GameSuggestionMenuHandler::LoadGame() {
    // The first way out wins: a tap stops the timer so it cannot start a second game.
    if (_leaving) return;
    if (_timerTween.IsActive()) _timerTween.Kill(false);
    if (_gameDataSuggestions.empty()) {
        engine::Log::Error("GameSuggestionMenuHandler: there is no game to suggest.");
        return;
    }
    // Fewer games than slots may have been found: with two suggestions, an index of 2 becomes 1
    // and the last real one opens.
    int index = std::clamp(_nextGameIndex, 0, int(_gameDataSuggestions.size()) - 1);
    const engine::Ref<GameDataAsset>& chosen = _gameDataSuggestions[size_t(index)];
    if (!chosen) {
        engine::Log::Error("GameSuggestionMenuHandler: suggestion " + std::to_string(index) + " is gone.");
        return;
    }
    const GameDataAsset& suggestion = *chosen;
    YolBase::MainApp::ChosenGame game{suggestion.Name, suggestion.Is3dGame};
    // Going on from this panel is kept out of the rate-us count and makes no click sound.
    game.countsTowardRateUs = false;
    game.playsClickSound = false;
    // A refusal returns before _leaving is set, so another tap can still try a game; the timer,
    // however, has already been stopped.
    if (!YolBase::MainApp::OpenChosenGame("GameSuggestionMenuHandler", game, PluginManager::SceneDictionary))
        return;
    _leaving = true;
    PluginManager* hub = PluginManager::Instance();
    if (!hub) engine::Log::Error("GameSuggestionMenuHandler: there is no hub; the game cannot open.");
}

ENGINE_REFLECT(GameSuggestionMenuHandler::ButtonData, "GameSuggestionMenuHandler.ButtonData") {
    type.Field("Btn", &GameSuggestionMenuHandler::ButtonData::Btn);
    type.Field("Icon", &GameSuggestionMenuHandler::ButtonData::Icon);
}

// The picked suggestions, their colours and _leaving are not registered, as Start and LoadGame
// produce them at run time.
ENGINE_REFLECT(GameSuggestionMenuHandler, "GameSuggestionMenuHandler") {
    using T = GameSuggestionMenuHandler;
    type.Base<engine::Behaviour>();
    type.Field("_panel", &T::_panel);
    type.Field("_autoPlayTimer", &T::_autoPlayTimer);
    type.Field("_autoPlayButton", &T::_autoPlayButton);
    type.Field("_buttonData", &T::_buttonData);
    type.Field("_gameDataAssets", &T::_gameDataAssets);
    type.Field("_nextGameIndex", &T::_nextGameIndex);
    type.Field("OnAutoPlayTimerEnd", &T::OnAutoPlayTimerEnd);
    type.Method("LoadThirdSuggestedGame", &T::LoadThirdSuggestedGame);
}
