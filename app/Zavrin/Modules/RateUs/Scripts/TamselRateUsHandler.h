#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

class RateUsDialogHandler;
namespace engine {
class AudioSource;
class Button;
namespace ui {
class Image;
}
}  // namespace engine

namespace Zavrin::Modules::RateUs::Scripts {

// The star dialog: five star buttons, a rate button, a feedback button and a close button. Four
// or five stars and the rate button start the store's in-app review flow and store "Rated" 1;
// fewer only close the dialog. Each time it is shown it plays its intro and forgets the stars.
class TamselRateUsHandler : public engine::Behaviour {
public:
    engine::Ref<RateUsDialogHandler> _rateUsDialogHandler;
    std::vector<engine::Ref<engine::Button>> _starButtons;
    // The lit-star images, one per star button.
    std::vector<engine::Ref<engine::ui::Image>> _stars;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::Button> _rateUsButton;
    engine::Ref<engine::Button> _feedbackButton;
    engine::Ref<engine::Button> _closeButton;
    // Index of the last star pressed (0 = the first); 0 again each time the dialog is shown.
    int _starValue = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Lights stars 0..stars, keeps `stars` and plays the star sound.
    void UserRatingSelected(int stars);
    void CheckRatingAndCallNativeRateUs();
    // Pitch 0.5 + 0.5 * clamp(_starValue / 5) when the sounds switch is on.
    void PlaySoundBasedOnStars();

private:
    engine::Routine Intro();
    void SetStarButtonsInteractable(bool value);
    void LightStars(int last);
};

}  // namespace Zavrin::Modules::RateUs::Scripts
