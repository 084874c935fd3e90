#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace YolBase::Core::GameTemplates::Coloring {

// The brush every coloring component carries; all fields come from scene data. BrushSize and
// GradientSize are radii in the painted sprite's units (engine/math/Units.h).
struct BrushData {
    engine::Color BrushColor{0.0f, 0.0f, 0.0f, 1.0f};
    float BrushSize = 0.0f;
    bool UsePattern = false;
    engine::Ref<engine::Texture2D> PatternTexture;
    engine::Vector2 PatternScale{1.0f, 1.0f};
    // Bucket fills also stamp a second, soft brush of at most GradientSize.
    bool UseGradient = false;
    float GradientSize = 0.0f;
    engine::Color GradientColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Texture2D> GradientBrushTexture;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
