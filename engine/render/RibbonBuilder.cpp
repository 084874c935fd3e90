/*
 * Turns a line of points into a strip facing the viewer: each point gives two vertices, half a
 * width to either side, and each neighbouring pair gives two triangles. The side direction is
 * perpendicular to both the line and the view.
 */
#include "engine/render/RibbonBuilder.h"

namespace engine {

void RibbonBuilder::Build(std::span<const Point> points, const RenderContext& context,
                          std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) {
    if (points.size() < 2) return;
    // The buffers may already hold other geometry, so indices count from here.
    const uint32_t base = uint32_t(vertices.size());
    Vector3 lastSide = Vector3::up;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        // End points have one neighbour and use themselves as the other, so the tangent there
        // follows the single adjoining segment.
        const Vector3 before = points[i > 0 ? i - 1 : i].position;
        const Vector3 after = points[i + 1 < points.size() ? i + 1 : i].position;
        const Vector3 tangent = (after - before).normalized();
        const Vector3 view =
            context.orthographic() ? context.eyeForward() : (p.position - context.eyePosition()).normalized();
        Vector3 side = Vector3::Cross(tangent, view);
        // Looking straight down the line: keep the previous side rather than collapse the strip.
        side = side.sqrMagnitude() > 1e-12f ? side.normalized() : lastSide;
        lastSide = side;
        const Vector3 half = side * (p.width * 0.5f);
        DrawVertex a, b;
        a.position = p.position - half;
        b.position = p.position + half;
        a.uv = {p.u, 0.0f};
        b.uv = {p.u, 1.0f};
        a.color = b.color = p.color;
        a.normal = b.normal = -view;
        vertices.push_back(a);
        vertices.push_back(b);
    }
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
        const uint32_t a0 = base + 2 * i, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
        // With base 10 and i = 1 the corners are 12, 13, 14 and 15, giving triangles 12, 13, 15
        // and 12, 15, 14, which share the diagonal 12 to 15.
        indices.insert(indices.end(), {a0, a1, b1, a0, b1, b0});
    }
}

}  // namespace engine
