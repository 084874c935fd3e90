#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

// The slider panel that rotates or scales the object last pressed (RotateWithSlider,
// ScaleWithSlider). The panel is this component's object; it slides between two anchored
// positions (canvas units). Only the object that showed the slider last hears its changes.
class SliderHandler : public engine::Behaviour {
public:
    bool _initializeSliderAtStart = false;
    engine::Ref<engine::Slider> _uiSlider;
    engine::Vector2 _sliderEnabledAnchoredPosition;
    float _sliderEnableTimeDuration = 0.75f;
    engine::Vector2 _sliderDisabledAnchoredPosition;
    float _sliderDisableTimeDuration = 0.75f;
    // Raised on every reported slider move, after CurrentSliderValue took the value.
    engine::Event<> onSliderValueChange;

    float MinSliderValue = 0.0f;
    float MaxSliderValue = 0.0f;
    float initialSliderValue = 0.0f;
    float CurrentSliderValue = 0.0f;

    void Start() override;

    // Reads the slider's range, sets it to maximum x 0.5 and reports its moves; an empty or
    // inverted range is logged and nothing is connected.
    void InitSlider();
    // Drops every listener (the previous object loses the slider), brings the slider to
    // CurrentSliderValue (a 0.5 s tween that is not reported) and slides the panel in.
    void ShowSlider();
    // Slides the panel out; it stays active.
    void HideSlider();

    bool hasRange() const { return MinSliderValue < MaxSliderValue; }

private:
    void ConnectValueListener();

    engine::Ref<engine::GameObject> _uiSliderGO;
    engine::Ref<engine::RectTransform> _uiSliderRectTF;
    bool _sliderEnableTweenPlaying = false;
    bool _sliderDisableTweenPlaying = false;
    engine::tween::Tween _showTween;
    engine::tween::Tween _hideTween;
};
