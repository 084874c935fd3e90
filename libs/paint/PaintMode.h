#pragma once

namespace libs::paint {

// How a stamp changes the layer's pixels (coverage = brush shape x mask alpha x colour alpha).
enum class PaintMode {
    // The pixel moves toward the brush colour by the coverage, alpha included, so painting with a
    // transparent colour clears.
    Default = 0,
    // The brush colour is laid over the pixel (source over): alpha only grows, so the transparent
    // texels of a pattern keep what lies beneath.
    Additive = 256,
    // The pixel's alpha shrinks by the coverage; its colour stays.
    Erase = 512,
};

}  // namespace libs::paint
