#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace engine {
class Button;
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace Zavrin::Modules::ChristmasSnowHandler {

// The snow switch: its button turns the seasonal snow on or off, the choice is kept under
// "SnowEnabled" (0 or absent: off; anything else: on), and the snow objects follow its events.
class ChristmasSnowHandler : public engine::Behaviour {
public:
    static constexpr const char* SnowPrefsKey = "SnowEnabled";
    // Seconds of each half of the button's turn.
    static constexpr float TurnDuration = 0.2f;

    engine::Event<> onSnowEnabled;
    engine::Event<> onSnowDisabled;
    engine::Ref<engine::Sprite> snowEnabledSprite;
    engine::Ref<engine::Sprite> snowDisabledSprite;
    engine::Ref<engine::Button> snowButton;

    // Takes the button's image.
    void Awake() override;
    // Shows the stored state on the button and raises its event.
    void Start() override;

    // Turns the button edge-on and back with the new state's sprite; the state changes at once.
    void ToggleSnow();
    // Stores 1 and raises onSnowEnabled.
    void EnableSnow();
    // Stores 0 and raises onSnowDisabled.
    void DisableSnow();

    static bool IsSnowEnabled();

private:
    engine::Ref<engine::ui::Image> _snowButtonImage;
};

}  // namespace Zavrin::Modules::ChristmasSnowHandler
