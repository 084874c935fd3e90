/*
 * Keeps a colour image and its optional depth and stencil buffers at one size and clears them. An
 * empty vector means that a buffer is off, so Resize notes which ones exist before it empties them
 * and then has the enable methods rebuild them. The clears stay inside DrawArea.
 */
#include "engine/render/RasterTarget.h"

#include <algorithm>

namespace engine {

RasterTarget::RasterTarget(int width, int height, ImageFormat format, bool withDepth, bool withStencil)
    : RasterTarget(Image(width, height, format), withDepth, withStencil) {}

// The image moves in first because the viewport and both buffers take their size from it.
RasterTarget::RasterTarget(Image image, bool withDepth, bool withStencil) : color(std::move(image)) {
    viewport = Bounds();
    EnableDepth(withDepth);
    EnableStencil(withStencil);
}

Image RasterTarget::TakeColorBuffer() {
    Image taken = std::move(color);
    // A fresh image makes width and height 0, in step with the emptied buffers.
    color = Image();
    depth.clear();
    stencil.clear();
    viewport = {};
    return taken;
}

// A buffer that already fits keeps its contents; a new or wrongly sized one is filled with 1, the
// far plane.
void RasterTarget::EnableDepth(bool enabled) {
    if (!enabled) {
        depth.clear();
        depth.shrink_to_fit();
    } else if (depth.size() != static_cast<size_t>(Width()) * Height()) {
        depth.assign(static_cast<size_t>(Width()) * Height(), 1.0f);
    }
}

void RasterTarget::EnableStencil(bool enabled) {
    if (!enabled) {
        stencil.clear();
        stencil.shrink_to_fit();
    } else if (stencil.size() != static_cast<size_t>(Width()) * Height()) {
        stencil.assign(static_cast<size_t>(Width()) * Height(), 0);
    }
}

float RasterTarget::DepthAt(int x, int y) const {
    if (depth.empty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return 1.0f;
    return depth[static_cast<size_t>(x) + static_cast<size_t>(y) * Width()];
}

uint8_t RasterTarget::StencilAt(int x, int y) const {
    if (stencil.empty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    return stencil[static_cast<size_t>(x) + static_cast<size_t>(y) * Width()];
}

void RasterTarget::Resize(int width, int height) {
    // Read before the buffers are cleared, since afterwards both would report off.
    const bool withDepth = HasDepth();
    const bool withStencil = HasStencil();
    color = Image(width, height, color.Format());
    depth.clear();
    stencil.clear();
    EnableDepth(withDepth);
    EnableStencil(withStencil);
    viewport = Bounds();
}

RectInt RasterTarget::DrawArea() const {
    RectInt area = viewport;
    area.ClampToBounds(Bounds());
    if (scissor) area.ClampToBounds(*scissor);
    return area;
}

void RasterTarget::ClearColor(Color32 value) {
    const RectInt area = DrawArea();
    // Filling at once is possible when neither viewport nor scissor cuts anything off.
    if (area == Bounds()) {
        color.Fill(value);
        return;
    }
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) color.SetPixel(x, y, value);
    }
}

void RasterTarget::ClearDepth(float value) {
    if (depth.empty()) return;
    const RectInt area = DrawArea();
    for (int y = area.y; y < area.y + area.height; ++y) {
        auto row = depth.begin() + static_cast<ptrdiff_t>(y) * Width();
        std::fill(row + area.x, row + area.x + area.width, value);
    }
}

void RasterTarget::ClearStencil(uint8_t value) {
    if (stencil.empty()) return;
    const RectInt area = DrawArea();
    for (int y = area.y; y < area.y + area.height; ++y) {
        auto row = stencil.begin() + static_cast<ptrdiff_t>(y) * Width();
        std::fill(row + area.x, row + area.x + area.width, value);
    }
}

}  // namespace engine
