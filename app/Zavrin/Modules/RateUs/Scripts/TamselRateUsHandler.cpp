/*
 * Drives the star dialog from button wiring to the final rating. Pressing a star stores its
 * zero-based index, which the rate button later compares with a threshold to choose between the
 * store review and a plain close. Each time the object is enabled, the index is cleared and an
 * intro routine runs that sweeps the stars on and off. The star buttons stay locked until that
 * sweep ends, so a press cannot mix with the animation.
 */
#include "app/Zavrin/Modules/RateUs/Scripts/TamselRateUsHandler.h"

#include <algorithm>

#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "app/Zavrin/Modules/RateUs/RateUsDialogHandler.h"
#include "app/Zavrin/Modules/RateUs/Scripts/NativeRateUsHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/SceneTransitionEventHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Zavrin::Modules::RateUs::Scripts {

namespace {

// Whether a curtain is closing or closed now, so waiting for its flag can end.
bool CurtainShown() {
    auto* loading = Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::Instance();
    engine::GameObject* curtain = loading ? loading->currentCurtain() : nullptr;
    return curtain && curtain->activeInHierarchy();
}

}  // namespace

void TamselRateUsHandler::Awake() {
    if (_closeButton) {
        // The dialog handler is tested at the click, not here, so a click without one does
        // nothing.
        _closeButton->onClick.AddListener(*this, [this] {
            if (_rateUsDialogHandler) _rateUsDialogHandler->OnClick_CloseButton();
        });
    }
    if (_feedbackButton) {
        _feedbackButton->onClick.AddListener(*this, [this] {
            if (_rateUsDialogHandler) _rateUsDialogHandler->OnClick_GiveFeedback();
        });
    }
    if (_rateUsButton)
        _rateUsButton->onClick.AddListener(*this, [this] { CheckRatingAndCallNativeRateUs(); });
    for (size_t i = 0; i < _starButtons.size(); ++i) {
        if (!_starButtons[i]) continue;
        // Each listener captures its own copy of the index, the first star being 0. A null entry
        // is skipped but still uses up its index, which keeps the buttons in step with the images
        // in _stars.
        const int star = int(i);
        _starButtons[i]->onClick.AddListener(*this, [this, star] { UserRatingSelected(star); });
    }
}

void TamselRateUsHandler::OnEnable() {
    _starValue = 0;
    StartRoutine(Intro());
}

void TamselRateUsHandler::OnDisable() {
    LightStars(-1);
}

// Lights every star up to and including index last and turns the others off. With last = 2 the
// first three are lit; with -1 none is.
void TamselRateUsHandler::LightStars(int last) {
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (_stars[i]) _stars[i]->SetEnabled(int(i) <= last);
    }
}

void TamselRateUsHandler::SetStarButtonsInteractable(bool value) {
    for (auto& button : _starButtons) {
        if (button) button->SetInteractable(value);
    }
}

void TamselRateUsHandler::UserRatingSelected(int stars) {
    LightStars(stars);
    _starValue = stars;
    PlaySoundBasedOnStars();
}

// Reads _starValue, so the index must be stored before this runs. The first star (0) gives pitch
// 0.5 and the fifth (4) gives 4 / 5 * 0.5 + 0.5 = 0.9.
void TamselRateUsHandler::PlaySoundBasedOnStars() {
    if (!PreferencesHandler::GetStatus(PrefsAttribute::SoundsStatus) || !_audioSource) return;
    _audioSource->SetPitch(std::clamp(float(_starValue) / 5.0f, 0.0f, 1.0f) * 0.5f + 0.5f);
    _audioSource->PlayOneShot(_audioSource->clip());
}

void TamselRateUsHandler::CheckRatingAndCallNativeRateUs() {
    // The value is an index, so above 2 means the fourth or fifth star. With no star pressed it is
    // still 0 and the dialog just closes.
    if (_starValue > 2) {
        NativeRateUsHandler::ShowNativeRateUs();
        // Stored as soon as the review routine has been started, without waiting for its outcome.
        engine::PlayerPrefs::SetInt("Rated", 1);
    }
    if (_rateUsDialogHandler) _rateUsDialogHandler->CloseRateUsDialog();
}

engine::Routine TamselRateUsHandler::Intro() {
    SetStarButtonsInteractable(false);
    LightStars(-1);
    if (!SceneTransitionEventHandler::IsLoadAnimationComplete && !CurtainShown()) {
        // The flag only rises when a curtain closes; with none on screen it would never rise.
        engine::Log::Info(
            "TamselRateUsHandler: no loading curtain is showing; the intro does not wait for it");
    } else {
        co_await engine::WaitUntil([] { return SceneTransitionEventHandler::IsLoadAnimationComplete; });
    }
    // With five stars the waits from here add up to 0.6 + 0.5 + 0.05 + 0.5 = 1.65 seconds before
    // the star buttons unlock.
    co_await engine::WaitForSeconds(0.6f);
    if (_closeButton) {
        engine::Transform& close = _closeButton->transform();
        // The tweens are not awaited and run beside the star sweep. Their delays of 2.0 and 2.1
        // seconds count from this point, so the close button starts to grow only after the sweep
        // of five stars is over.
        engine::tween::ScaleTo(close, engine::Vector3(1, 1, 1), 0.7f)
            .SetDelay(2.0f)
            .SetEase(engine::tween::Ease::OutBack);
        engine::tween::LocalRotateTo(close, engine::Vector3(0, 0, 30), 0.5f)
            .From()
            .SetDelay(2.1f)
            .SetEase(engine::tween::Ease::OutCubic);
    }
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (_stars[i]) _stars[i]->SetEnabled(true);
        co_await engine::WaitForSeconds(0.1f);
    }
    co_await engine::WaitForSeconds(0.05f);
    // Counts down with an unsigned index: the test comes before the decrement, so five stars give
    // 4 to 0 and an empty list ends at once without wrapping.
    for (size_t i = _stars.size(); i-- > 0;) {
        if (_stars[i]) _stars[i]->SetEnabled(false);
        co_await engine::WaitForSeconds(0.1f);
    }
    SetStarButtonsInteractable(true);
}

ENGINE_REFLECT(TamselRateUsHandler, "Zavrin.Modules.RateUs.Scripts.TamselRateUsHandler") {
    using T = TamselRateUsHandler;
    type.Base<engine::Behaviour>();
    type.Field("_rateUsDialogHandler", &T::_rateUsDialogHandler);
    type.Field("_starButtons", &T::_starButtons);
    type.Field("_stars", &T::_stars);
    type.Field("_audioSource", &T::_audioSource);
    type.Field("_rateUsButton", &T::_rateUsButton);
    type.Field("_feedbackButton", &T::_feedbackButton);
    type.Field("_closeButton", &T::_closeButton);
    type.Method("UserRatingSelected", &T::UserRatingSelected);
    type.Method("CheckRatingAndCallNativeRateUs", &T::CheckRatingAndCallNativeRateUs);
    type.Method("PlaySoundBasedOnStars", &T::PlaySoundBasedOnStars);
}

}  // namespace Zavrin::Modules::RateUs::Scripts
