/*
 * Lends one UI slider to whichever object asked last, through two chained events: the slider's own
 * change event stores the value and then raises onSliderValueChange. InitSlider has to run first,
 * as it caches the slider, the panel and the range. ShowSlider cuts both links, moves the slider
 * to the value the caller put in CurrentSliderValue and restores the first link, while the caller
 * adds the second. Two flags and two tween handles keep opposite panel slides from running
 * together.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/SliderHandler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/GenericTweens.h"
#include "engine/ui/UITweens.h"

void SliderHandler::Start() {
    if (_initializeSliderAtStart) InitSlider();
}

void SliderHandler::InitSlider() {
    _uiSliderGO = engine::Ref<engine::GameObject>(&gameObject());
    if (!_uiSlider)
        _uiSlider = engine::Ref<engine::Slider>(gameObject().GetComponentInChildren<engine::Slider>(true));
    // The cast gives null on a plain transform; the slider value still works then, but showing and
    // hiding move nothing.
    _uiSliderRectTF = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform()));
    engine::Slider* slider = _uiSlider.get();
    if (!slider) {
        engine::Log::Error("SliderHandler: no UI slider");
        return;
    }
    MinSliderValue = slider->minValue();
    MaxSliderValue = slider->maxValue();
    // Half the maximum, not the middle of the range: 2 to 10 gives 5.
    initialSliderValue = MaxSliderValue * 0.5f;
    // On a first run the listener is connected only further down, so this value is not reported.
    slider->SetValue(initialSliderValue);
    if (!hasRange()) {
        engine::Log::Error("Minimum Slider Value Cannot Be Equal To or Greater than Max Slider Value");
        return;
    }
    ConnectValueListener();
}

void SliderHandler::ConnectValueListener() {
    if (!_uiSlider) return;
    _uiSlider->onValueChanged.AddListener(*this, [this](float value) {
        // Stored before the event is raised, because the event carries no argument and listeners
        // read the value from here.
        CurrentSliderValue = value;
        onSliderValueChange.Invoke();
    });
}

void SliderHandler::ShowSlider() {
    engine::Slider* slider = _uiSlider.get();
    if (slider) {
        // The slider's event is cleared so that the tween below does not count as user moves, the
        // outer one so that the previous object stops following.
        slider->onValueChanged.RemoveAllListeners();
        onSliderValueChange.RemoveAllListeners();
        // A gap of up to 0.0005 counts as already there and reconnects at once; otherwise moves go
        // unreported until the 0.5 s tween completes.
        if (std::fabs(slider->value() - CurrentSliderValue) > 0.0005f) {
            engine::tween::To(
                *slider, [slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); },
                CurrentSliderValue, 0.5f)
                .SetEase(engine::tween::Ease::OutQuad)
                .OnComplete([this] { ConnectValueListener(); });
        } else {
            ConnectValueListener();
        }
    }
    engine::RectTransform* panel = _uiSliderRectTF.get();
    if (!panel) return;
    // Only the panel's slide is skipped here, within 5 units of its shown position; the handover
    // of the slider above has already taken place.
    if (gameObject().activeSelf() &&
        (panel->anchoredPosition() - _sliderEnabledAnchoredPosition).magnitude() <= 5.0f) {
        engine::Log::Info("Slider Already Displayed");
        return;
    }
    if (_sliderEnableTweenPlaying) return;
    // A running slide-out is killed first, or two tweens would drive the same anchored position.
    if (_sliderDisableTweenPlaying) {
        _hideTween.Kill();
        _sliderDisableTweenPlaying = false;
    }
    gameObject().SetActive(true);
    // Raised at once, so a second call during the 0.1 s delay is ignored too; OnKill lowers it,
    // which also covers an interrupted slide.
    _sliderEnableTweenPlaying = true;
    _showTween = engine::tween::AnchorPosTo(*panel, _sliderEnabledAnchoredPosition, _sliderEnableTimeDuration)
                     .SetEase(engine::tween::Ease::OutBack)
                     .SetDelay(0.1f)
                     .OnKill([this] { _sliderEnableTweenPlaying = false; });
}

void SliderHandler::HideSlider() {
    engine::RectTransform* panel = _uiSliderRectTF.get();
    if (!panel) return;
    // An inactive panel counts as hidden wherever it stands.
    if (!gameObject().activeSelf() ||
        (panel->anchoredPosition() - _sliderDisabledAnchoredPosition).magnitude() <= 5.0f) {
        engine::Log::Info("Slider Already Hidden");
        return;
    }
    if (_sliderDisableTweenPlaying) return;
    // Mirrors ShowSlider: the opposite slide gives way to the latest request.
    if (_sliderEnableTweenPlaying) {
        _showTween.Kill();
        _sliderEnableTweenPlaying = false;
    }
    _sliderDisableTweenPlaying = true;
    _hideTween =
        engine::tween::AnchorPosTo(*panel, _sliderDisabledAnchoredPosition, _sliderDisableTimeDuration)
            .SetEase(engine::tween::Ease::InBack)
            .SetDelay(0.1f)
            .OnKill([this] { _sliderDisableTweenPlaying = false; });
}

// The range and the current value are not registered, since InitSlider and the callers of
// ShowSlider fill them at run time.
ENGINE_REFLECT(SliderHandler, "SliderHandler") {
    using T = SliderHandler;
    type.Base<engine::Behaviour>();
    type.Field("_initializeSliderAtStart", &T::_initializeSliderAtStart);
    type.Field("_uiSlider", &T::_uiSlider);
    type.Field("_sliderEnabledAnchoredPosition", &T::_sliderEnabledAnchoredPosition);
    type.Field("_sliderEnableTimeDuration", &T::_sliderEnableTimeDuration);
    type.Field("_sliderDisabledAnchoredPosition", &T::_sliderDisabledAnchoredPosition);
    type.Field("_sliderDisableTimeDuration", &T::_sliderDisableTimeDuration);
    type.Field("onSliderValueChange", &T::onSliderValueChange);
    type.Method("InitSlider", &T::InitSlider);
    type.Method("ShowSlider", &T::ShowSlider);
    type.Method("HideSlider", &T::HideSlider);
}
