#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace libs::meshpaint {

// How a stamp's colour meets the canvas: mixed by the stamp's alpha, or written over it.
enum class BlendMode { AlphaBlend = 0, Replace = 1 };

// The settings of one stamp. `size` is the stamp's diameter in canvas texels. Without a texture
// the stamp is a round disc; with one, the texture's alpha shapes the stamp and its colour tints
// `color`. The texture is not owned: a destroyed one reads as no texture.
struct PaintBrush {
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Texture2D> texture;
    float size = 16.0f;
    BlendMode blend = BlendMode::AlphaBlend;
};

}  // namespace libs::meshpaint
