#pragma once
#include "app/YolBase/GameUtils/Scripts/Helpers/SliderHandler.h"
#include "engine/core/Behaviour.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/math/Quaternion.h"

// Pressing the object hands it the slider (the SliderHandler set here, else the one on the
// object tagged "Rotate Slider"); slider moves then turn it between the two rotations, each
// Euler angle mapped linearly in 0..360 degrees. Starts at slider value 0.
class RotateWithSlider : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    enum class ScaleAxis { X = 0, Y = 1, Z = 2 };

    engine::Ref<SliderHandler> _sliderHandler;
    float _rotateDuration = 0.5f;
    engine::Quaternion _maxtargetRotation;
    engine::Quaternion _mintargetRotation;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    bool ready() const { return _objectInitialized; }
    float sliderValue() const { return _currentSliderValueBasedOnObjectRotation; }

private:
    void OnSliderValueChanged();

    engine::Ref<engine::Transform> _transform;
    bool _objectInitialized = false;
    float _currentSliderValueBasedOnObjectRotation = 0.0f;
};
