#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Image.h"

namespace engine {

enum class FilterMode {
    Point,      // nearest texel of level 0
    Bilinear,   // four texels of level 0
    Trilinear,  // bilinear in the two mip levels around the lod, blended; level 0 alone without mips
};

enum class WrapMode {
    Repeat,  // uv outside 0..1 tiles
    Clamp,   // uv outside 0..1 takes the edge texel
};

struct SamplerState {
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
};

// Texture lookups. uv is in texture space: 0..1 from the bottom-left corner, texel centres at
// (i + 0.5) / size (see engine/math/Units.h). Results are floats 0..1; an empty image reads white,
// the colour of an unset texture.
class Sampler {
public:
    // `lod` is the mip level (0 = full size, fractional between levels), used by Trilinear only.
    static Color Sample(const Image& image, Vector2 uv, SamplerState state, float lod = 0.0f);
    // As Sample, with the lod taken from how far uv moves per pixel step right (dUVdx) and up (dUVdy).
    static Color SampleGrad(const Image& image, Vector2 uv, Vector2 dUVdx, Vector2 dUVdy, SamplerState state);
    // log2 of the larger texel footprint of one pixel step; 0 or less means magnification.
    static float ComputeLod(const Image& image, Vector2 dUVdx, Vector2 dUVdy);
};

}  // namespace engine
