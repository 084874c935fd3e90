#pragma once
#include "app/YolBase/GameUtils/Scripts/Helpers/SliderHandler.h"
#include "engine/core/Behaviour.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/math/Vector3.h"

// Pressing the object hands it the slider (the SliderHandler set here, else the one on the
// object tagged "Scale Slider"); slider moves then scale it linearly between the two local
// scales. Starts at the handler's initial value (half the slider's maximum).
class ScaleWithSlider : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    enum class ScaleAxis { X = 0, Y = 1, Z = 2 };

    engine::Ref<SliderHandler> _sliderHandler;
    float _scaleDuration = 0.5f;
    engine::Vector3 _maxtargetScale;
    engine::Vector3 _mintargetScale;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    bool ready() const { return _objectInitialized; }
    float sliderValue() const { return _currentSliderValueBasedOnObjectScale; }

private:
    void OnSliderValueChanged();

    engine::Ref<engine::Transform> _transform;
    bool _objectInitialized = false;
    float _currentSliderValueBasedOnObjectScale = 0.0f;
};
