/*
 * Offers two slider operations that are registered by name for scene data; both do nothing when
 * the slider reference is empty.
 */
#include "app/Zavrin/Modules/UIEffects/SliderValueChanger.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

void SliderValueChanger::IncreaseSliderByValue(float Value) {
    if (!_slider) return;
    // The test looks at the value before the step, so the last step may ask for more than the
    // maximum: at 0.9 of 1.0, a step of 0.2 requests 1.1.
    if (_slider->value() < _slider->maxValue()) _slider->SetValue(_slider->value() + Value);
}

void SliderValueChanger::UpdateFillColor(engine::SpriteRenderer* renderer) {
    if (!_slider || !renderer || !_slider->fillRect) return;
    // A fill object without an Image component is left as it is.
    if (auto* fill = _slider->fillRect->GetComponent<engine::ui::Image>()) fill->SetColor(renderer->color);
}

ENGINE_REFLECT(SliderValueChanger, "SliderValueChanger") {
    using T = SliderValueChanger;
    type.Base<engine::Behaviour>();
    type.Field("_slider", &T::_slider);
    type.Method("IncreaseSliderByValue", &T::IncreaseSliderByValue);
    type.Method("UpdateFillColor", &T::UpdateFillColor);
}
