#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderContext.h"

namespace engine {

// The camera-facing strip that lines and trails draw: through world points, each with its width
// (world units), colour and texture u; v runs 0..1 across the strip.
class RibbonBuilder {
public:
    struct Point {
        Vector3 position;
        float width = 1.0f;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        float u = 0.0f;
    };

    // Appends the strip's vertices (world space) and triangles; fewer than two points draw nothing.
    static void Build(std::span<const Point> points, const RenderContext& context,
                      std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices);
};

}  // namespace engine
