/*
 * Scales an object by a slider that several objects can share. A press lends this object's stored
 * value to the handler, opens the panel and subscribes; each reported move is stored and becomes a
 * new scale tween. Start must have found a handler first, or presses do nothing.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/ScaleWithSlider.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

void ScaleWithSlider::Start() {
    if (!_sliderHandler) {
        if (engine::GameObject* panel = engine::GameObject::FindWithTag("Scale Slider"))
            _sliderHandler = engine::Ref<SliderHandler>(panel->GetComponent<SliderHandler>());
    }
    if (!_sliderHandler) return;
    _transform = engine::Ref<engine::Transform>(&transform());
    _objectInitialized = true;
    // Copied once, so the handler's InitSlider has to run before this; until then its initial
    // value is still 0.
    _currentSliderValueBasedOnObjectScale = _sliderHandler->initialSliderValue;
}

void ScaleWithSlider::OnPointerDown(engine::PointerEventData&) {
    if (!_objectInitialized || !_sliderHandler) return;
    SliderHandler& handler = *_sliderHandler;
    // ShowSlider reads this as its target, so it is written first.
    handler.CurrentSliderValue = _currentSliderValueBasedOnObjectScale;
    handler.ShowSlider();
    // Added after ShowSlider because that call removes the listeners already on the event.
    handler.onSliderValueChange.AddListener(*this, [this] { OnSliderValueChanged(); });
}

void ScaleWithSlider::OnSliderValueChanged() {
    if (!_sliderHandler || !_transform) return;
    SliderHandler& handler = *_sliderHandler;
    // Stored even when the range is empty, so the next press still starts from the last reported
    // value.
    _currentSliderValueBasedOnObjectScale = handler.CurrentSliderValue;
    // An empty range has no mapping (it would divide by zero).
    if (!handler.hasRange()) return;
    const float t = (_currentSliderValueBasedOnObjectScale - handler.MinSliderValue) /
                    (handler.MaxSliderValue - handler.MinSliderValue);
    // Applied per axis: a slider at 5 in a range of 0 to 10 gives t = 0.5, and scales of 1 and 3
    // then give 2.
    const engine::Vector3 scale = _mintargetScale + (_maxtargetScale - _mintargetScale) * t;
    engine::tween::ScaleTo(*_transform, scale, _scaleDuration).SetEase(engine::tween::Ease::OutQuad);
}

ENGINE_REFLECT_ENUM(ScaleWithSlider::ScaleAxis, "ScaleWithSlider.ScaleAxis", {{"X", 0}, {"Y", 1}, {"Z", 2}});

ENGINE_REFLECT(ScaleWithSlider, "ScaleWithSlider") {
    using T = ScaleWithSlider;
    type.Base<engine::Behaviour>();
    type.Field("_sliderHandler", &T::_sliderHandler);
    type.Field("_scaleDuration", &T::_scaleDuration);
    type.Field("_maxtargetScale", &T::_maxtargetScale);
    type.Field("_mintargetScale", &T::_mintargetScale);
}
