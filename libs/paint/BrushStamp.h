#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Image.h"
#include "libs/paint/PaintMode.h"

namespace libs::paint {

// One brush stamp rasterised into a layer on the CPU. Pure function of its inputs.
class BrushStamp {
public:
    // What one stamp paints; the images are read during Draw only.
    struct Source {
        engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
        // Radius in layer pixels. A radius below half a pixel still covers the centre pixel by the
        // fraction of it the disc would fill.
        float radiusPixels = 1.0f;
        // Turns the shape image, degrees counter-clockwise.
        float angleDegrees = 0.0f;
        // Alpha shapes the stamp and colour tints it; null for a round disc with a one-pixel soft edge.
        const engine::Image* shape = nullptr;
        // Tiled over the layer in layer pixels times `patternScale`; tints colour and alpha.
        const engine::Image* pattern = nullptr;
        engine::Vector2 patternScale{1.0f, 1.0f};
        float pressure = 1.0f;
        // Inclusive layer-pixel bounds the stamp may touch (the mask's opaque box, say).
        int clipMinX = 0, clipMinY = 0, clipMaxX = 1 << 30, clipMaxY = 1 << 30;
    };

    // The inclusive box of the pixels with alpha above 0, mapped onto a layer of the given size
    // (the whole layer for an empty image, and an empty box, min above max, for a clear one).
    static void OpaqueBounds(const engine::Image& mask, int layerWidth, int layerHeight, int& minX, int& minY,
                             int& maxX, int& maxY);

    // Paints a stamp centred on layer pixel (centreX, centreY) (row 0 at the bottom) into `layer`
    // (RGBA32). `mask`, when given, gates the coverage by its alpha, sampled at the same relative
    // position, so a mask of another size stretches over the layer. Returns whether any pixel changed.
    static bool Draw(engine::Image& layer, const engine::Image* mask, PaintMode mode, float centreX,
                     float centreY, const Source& source);
};

}  // namespace libs::paint
