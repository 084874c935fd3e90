#pragma once
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringManager.h"
#include "engine/core/Behaviour.h"

namespace YolBase::Core::GameTemplates::Coloring {

// A development panel for the single-picture coloring: scene buttons try colours, the bucket
// tool and pattern painting on `ColoringManager`. The brush changes apply on its next touch.
class ColoringTest : public engine::Behaviour {
public:
    engine::Ref<Coloring::ColoringManager> ColoringManager;

    // 0 red, 1 green, 2 blue, at brush size 0.5 with the pattern off; any other value raises an
    // out-of-range engine::Error for "color" after the size is set.
    void ChangeColor(int color);
    // 1 is the bucket; anything else the brush.
    void ChangeBrush(int brush);
    // White brush with the pattern on; the pattern texture stays the one already set.
    void UseTexture();
};

}  // namespace YolBase::Core::GameTemplates::Coloring
