#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class SpriteRenderer;
}  // namespace engine

// Raises a UI slider by steps and tints its fill; scene data binds both operations.
class SliderValueChanger : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> _slider;

    // Adds `Value` while the slider is below its maximum (the slider clamps to its range).
    void IncreaseSliderByValue(float Value);
    // The slider's fill image takes the renderer's colour; the renderer is only read.
    void UpdateFillColor(engine::SpriteRenderer* renderer);
};
