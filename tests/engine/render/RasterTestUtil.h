#pragma once
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/ShaderRegistry.h"

namespace engine::raster_test {

// A vertex at a pixel position of a width x height target (orthographic: w = 1, z in clip space).
inline RasterVertex PixelVertex(float px, float py, int width, int height, Vector2 uv = {}, float z = 0.0f,
                                Color color = {1, 1, 1, 1}) {
    RasterVertex v;
    v.position = {px / width * 2.0f - 1.0f, py / height * 2.0f - 1.0f, z, 1.0f};
    v.uv = uv;
    v.color = color;
    return v;
}

// An axis-aligned quad from (x0, y0) to (x1, y1) in pixels, uv 0..1 over it, as two triangles.
inline std::vector<RasterVertex> PixelQuad(float x0, float y0, float x1, float y1, int width, int height,
                                           float z = 0.0f, Color color = {1, 1, 1, 1}) {
    const RasterVertex a = PixelVertex(x0, y0, width, height, {0, 0}, z, color);
    const RasterVertex b = PixelVertex(x1, y0, width, height, {1, 0}, z, color);
    const RasterVertex c = PixelVertex(x1, y1, width, height, {1, 1}, z, color);
    const RasterVertex d = PixelVertex(x0, y1, width, height, {0, 1}, z, color);
    return {a, b, c, a, c, d};
}

// Draws with a named shader on a single thread unless told otherwise.
inline DrawStats Draw(RasterTarget& target, const std::vector<RasterVertex>& vertices,
                      const std::string& shader, const ShaderProperties& properties = {},
                      RenderState state = {}, int threads = 1) {
    Rasterizer rasterizer(threads);
    return rasterizer.DrawTriangles(target, vertices, {}, state, ShaderRegistry::Get(shader), properties);
}

}  // namespace engine::raster_test
