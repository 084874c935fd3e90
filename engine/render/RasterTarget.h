#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/RectInt.h"
#include "engine/render/Image.h"

namespace engine {

// What the rasterizer draws into: a colour buffer (RGBA32 or R8), an optional depth buffer
// (floats, 0 at the near plane, 1 at the far plane) and an optional 8-bit stencil buffer, all the
// same size and indexed like the colour image (x + y * width, row 0 at the bottom). Drawing covers
// the viewport, further limited by the scissor rectangle when one is set.
class RasterTarget {
public:
    RasterTarget() = default;
    RasterTarget(int width, int height, ImageFormat format = ImageFormat::RGBA32, bool withDepth = false,
                 bool withStencil = false);
    // Takes over an existing image as the colour buffer (a texture being painted, say).
    explicit RasterTarget(Image color, bool withDepth = false, bool withStencil = false);

    int Width() const { return color.Width(); }
    int Height() const { return color.Height(); }
    RectInt Bounds() const { return {0, 0, Width(), Height()}; }

    Image& ColorBuffer() { return color; }
    const Image& ColorBuffer() const { return color; }
    // Hands the colour buffer back (leaving an empty target), e.g. to become a texture's pixels.
    Image TakeColorBuffer();

    bool HasDepth() const { return !depth.empty(); }
    bool HasStencil() const { return !stencil.empty(); }
    void EnableDepth(bool enabled);
    void EnableStencil(bool enabled);
    std::span<float> Depth() { return depth; }
    std::span<const float> Depth() const { return depth; }
    std::span<uint8_t> Stencil() { return stencil; }
    std::span<const uint8_t> Stencil() const { return stencil; }
    // 1 (far) without a depth buffer or outside it; 0 without a stencil buffer or outside it.
    float DepthAt(int x, int y) const;
    uint8_t StencilAt(int x, int y) const;

    // New size for every buffer; contents are lost and the viewport becomes the whole target.
    void Resize(int width, int height);

    // The viewport maps clip space onto these pixels; it starts as the whole target.
    void SetViewport(RectInt rect) { viewport = rect; }
    RectInt Viewport() const { return viewport; }
    void SetScissor(std::optional<RectInt> rect) { scissor = rect; }
    std::optional<RectInt> Scissor() const { return scissor; }
    // The pixels a draw may touch: viewport within the target, within the scissor.
    RectInt DrawArea() const;

    // Each clear covers DrawArea only, so a camera with a partial viewport clears just its rectangle.
    void ClearColor(Color32 value);
    void ClearDepth(float value = 1.0f);
    void ClearStencil(uint8_t value = 0);

private:
    Image color;
    std::vector<float> depth;
    std::vector<uint8_t> stencil;
    RectInt viewport;
    std::optional<RectInt> scissor;
};

}  // namespace engine
