#pragma once
#include "engine/render/Sampler.h"

namespace engine {
class Texture2D;
}

namespace Zavrin::Modules::Misc {

// Resizes downloaded images once, at download, through a temporary render target that is
// released before the call returns.
class TextureScaler {
public:
    // Stretches `texture` in place to `width` x `height` pixels (the aspect ratio is not kept;
    // rows stay bottom-up, so the picture keeps its orientation). Sides outside 1..8192 leave
    // the texture unchanged, logged.
    static void scale(engine::Texture2D& texture, int width, int height, engine::FilterMode mode);
};

}  // namespace Zavrin::Modules::Misc
