#pragma once
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/Rasterizer.h"

namespace engine {

class CommandBuffer;
class Material;
class RenderTexture;
class Texture;

// The app's drawing services: the one shared Rasterizer (its worker threads serve every draw),
// the screen frame buffer the cameras draw into, the last finished frame, blits and command lists.
// Main thread only.
class Graphics {
public:
    static Rasterizer& rasterizer();

    // The frame being drawn: Screen::width x Screen::height, RGBA32 with depth and stencil.
    static RasterTarget& screenTarget();
    // The last finished frame (opaque, row 0 at the bottom); valid until the next frame finishes.
    // Empty before the first frame.
    static const Image& frame();
    // A copy of frame().
    static Image ReadFrame() { return frame(); }

    // Draws `source` over the whole of `dest` (null: the screen frame buffer) with `material`
    // (its shader reads `source` as _MainTex and blends by its blendMode), or as a plain copy
    // without one. Sets RenderTexture::active to `dest`.
    static void Blit(Texture* source, RenderTexture* dest, Material* material = nullptr);
    // Runs every command of the list now, in order.
    static void ExecuteCommandBuffer(const CommandBuffer& commands);

    // Writes frame() as a PNG, whole or not at all; false with `error` set.
    static bool WriteFramePng(const std::string& path, std::string* error = nullptr);

    // --- for the render pass -----------------------------------------------------------
    // Sizes the screen target to the Screen and clears it to opaque black.
    static void BeginFrame();
    // Publishes the screen target as frame().
    static void EndFrame();
};

}  // namespace engine
