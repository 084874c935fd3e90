#pragma once
#include "engine/render/RenderContext.h"

namespace engine {

class Camera;
class Canvas;

// Draws canvases through the render pass's draw provider: camera and world canvases inside their
// camera's pass (sorted with sprites by sorting layer, order and plane distance), overlay canvases
// after every camera by sort order. Each graphic draws under its full world matrix (an overlay's
// world space is screen pixels), its colour times the canvas groups' alpha above it, clipped by
// the RectMask2Ds above it (scissor) and the Masks above it (stencil). Registered by this module
// itself; nothing to call in a normal frame.
class CanvasRendering {
public:
    // Draws one sorting canvas (a root, or a nested canvas that overrides sorting) into `context`.
    static void DrawCanvas(const Canvas& canvas, RenderContext& context);
    // Whether `canvas` draws in `camera`'s pass.
    static bool DrawsInCamera(const Canvas& canvas, const Camera& camera);
    // Adds the provider to the render pass if a statics reset removed it.
    static void EnsureRegistered();
};

}  // namespace engine
