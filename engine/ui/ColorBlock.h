#pragma once
#include "engine/math/Color.h"

namespace engine {

// The tints a selectable shows its target graphic in, per state (times colorMultiplier).
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds a tint change takes; 0 switches at once.
    float fadeDuration = 0.1f;
};

}  // namespace engine
