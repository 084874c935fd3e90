/*
 * Turns an object by a slider that several objects can share. Start finds the handler and marks
 * the component ready; a press seeds the handler with this object's own remembered value, shows
 * the panel and subscribes. Each reported move then comes back to OnSliderValueChanged, which
 * stores the value and starts a rotation tween. Because the value is kept per object, a later
 * press brings the slider back to where this object left it.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/RotateWithSlider.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace {
// fmod keeps the sign of its input, so a negative remainder is raised by 360: -90 gives 270, and
// 450 gives 90.
float To360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}
}  // namespace

void RotateWithSlider::Start() {
    if (!_sliderHandler) {
        if (engine::GameObject* panel = engine::GameObject::FindWithTag("Rotate Slider"))
            _sliderHandler = engine::Ref<SliderHandler>(panel->GetComponent<SliderHandler>());
    }
    // Without a handler the object stays not ready and ignores presses.
    if (!_sliderHandler) return;
    _transform = engine::Ref<engine::Transform>(&transform());
    _objectInitialized = true;
    _currentSliderValueBasedOnObjectRotation = 0.0f;
}

void RotateWithSlider::OnPointerDown(engine::PointerEventData&) {
    if (!_objectInitialized || !_sliderHandler) return;
    SliderHandler& handler = *_sliderHandler;
    // Has to be set before ShowSlider, which moves the slider to this value.
    handler.CurrentSliderValue = _currentSliderValueBasedOnObjectRotation;
    engine::Log::Info(engine::Format("currentslidervalue{0}", _currentSliderValueBasedOnObjectRotation));
    handler.ShowSlider();
    // Has to follow ShowSlider, which clears this event's listeners and would drop the new one
    // too.
    handler.onSliderValueChange.AddListener(*this, [this] { OnSliderValueChanged(); });
}

void RotateWithSlider::OnSliderValueChanged() {
    if (!_sliderHandler || !_transform) return;
    SliderHandler& handler = *_sliderHandler;
    _currentSliderValueBasedOnObjectRotation = handler.CurrentSliderValue;
    // An empty range has no mapping (it would divide by zero).
    if (!handler.hasRange()) return;
    // 0 at the slider's minimum and 1 at its maximum.
    const float t = (_currentSliderValueBasedOnObjectRotation - handler.MinSliderValue) /
                    (handler.MaxSliderValue - handler.MinSliderValue);
    const engine::Vector3 a = _mintargetRotation.eulerAngles();
    const engine::Vector3 b = _maxtargetRotation.eulerAngles();
    // Angles are mapped as plain numbers, not along the shorter arc: from -90 to 90 runs from 270
    // down to 90, so t = 0.25 gives 225.
    auto map = [t](float from, float to) {
        const float lo = To360(from);
        return lo + (To360(to) - lo) * t;
    };
    const engine::Vector3 euler{map(a.x, b.x), map(a.y, b.y), map(a.z, b.z)};
    engine::tween::RotateTo(*_transform, euler, _rotateDuration).SetEase(engine::tween::Ease::OutQuad);
}

ENGINE_REFLECT_ENUM(RotateWithSlider::ScaleAxis, "RotateWithSlider.ScaleAxis",
                    {{"X", 0}, {"Y", 1}, {"Z", 2}});

ENGINE_REFLECT(RotateWithSlider, "RotateWithSlider") {
    using T = RotateWithSlider;
    type.Base<engine::Behaviour>();
    type.Field("_sliderHandler", &T::_sliderHandler);
    type.Field("_rotateDuration", &T::_rotateDuration);
    type.Field("_maxtargetRotation", &T::_maxtargetRotation);
    type.Field("_mintargetRotation", &T::_mintargetRotation);
}
