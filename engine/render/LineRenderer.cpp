/*
 * Turns a list of points into a camera-facing strip. Both drawing and bounds start from
 * WorldPoints(), which applies the transform and closes the loop, so they agree on the shape.
 * Render() then measures the distance to each point, turns it into a 0..1 position along the line,
 * samples width and colour there, and hands the result to RibbonBuilder. The vertex and index
 * buffers are members refilled on each call.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

// A negative count is treated as 0. Shrinking drops points from the end and keeps the earlier
// ones.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(std::max(0, count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(positions_.size()) ? positions_[index] : Vector3::zero;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= int(positions_.size())) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside the " +
                   std::to_string(positions_.size()) + " positions");
        return;
    }
    positions_[index] = position;
}

float LineRenderer::WidthAt(float t) const {
    // With startWidth 1, endWidth 3 and no curve keys, t = 0.5 gives 2; a widthMultiplier of 0.5
    // then makes it 1.
    const float w =
        widthCurve.length() > 0 ? widthCurve.Evaluate(t) : startWidth + (endWidth - startWidth) * t;
    return w * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
    if (!colorGradient.empty()) return colorGradient.Evaluate(t);
    return Color::LerpUnclamped(startColor, endColor, t);
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> points = positions_;
    if (!useWorldSpace) {
        const Matrix4x4 m = transform().localToWorldMatrix();
        for (Vector3& p : points) p = m.MultiplyPoint3x4(p);
    }
    // Repeating the first point adds the closing segment, so a triangle of 3 points becomes 4. Two
    // points are left alone, since closing them would only retrace the same segment.
    if (loop && points.size() > 2) points.push_back(points.front());
    return points;
}

// With no points the result is a zero-size box at the object's position. Otherwise the box around
// the points is grown by the largest width sampled at the start, middle and end, taken as absolute
// values because widths may be negative.
Bounds LineRenderer::bounds() const {
    const std::vector<Vector3> points = WorldPoints();
    if (points.empty()) return Bounds(transform().position(), Vector3::zero);
    Bounds b(points[0], Vector3::zero);
    for (const Vector3& p : points) b.Encapsulate(p);
    b.Expand(std::max({std::abs(WidthAt(0.0f)), std::abs(WidthAt(0.5f)), std::abs(WidthAt(1.0f))}));
    return b;
}

void LineRenderer::Render(RenderContext& context) {
    const std::vector<Vector3> points = WorldPoints();
    if (points.size() < 2) return;
    std::vector<float> distance(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        distance[i] = distance[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    const float total = distance.back();
    std::vector<RibbonBuilder::Point> ribbon(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // Measuring by distance keeps width and colour even when points are unevenly spaced:
        // points at x = 0, 3 and 4 get t = 0, 0.75 and 1. If all points coincide the total is 0,
        // so the index is used instead to avoid dividing by zero.
        const float t = total > 0.0f ? distance[i] / total : float(i) / float(points.size() - 1);
        RibbonBuilder::Point& p = ribbon[i];
        p.position = points[i];
        p.width = WidthAt(t);
        p.color = ColorAt(t);
        switch (textureMode) {
            case LineTextureMode::Stretch:
                p.u = t;
                break;
            case LineTextureMode::Tile:
                p.u = distance[i];
                break;
            case LineTextureMode::DistributePerSegment:
                p.u = float(i) / float(points.size() - 1);
                break;
            case LineTextureMode::RepeatPerSegment:
                p.u = float(i);
                break;
        }
    }
    vertices_.clear();
    indices_.clear();
    RibbonBuilder::Build(ribbon, context, vertices_, indices_);
    const Material& m = MaterialAt(0);
    RenderState state;
    state.blend = m.blendMode;
    state.depthTest = true;
    // The points are already in world space, so the matrix must be identity or the object's
    // transform would apply twice.
    context.Draw(vertices_, indices_, Matrix4x4::identity, m, state);
}

ENGINE_REFLECT_ENUM(LineTextureMode, "engine.LineTextureMode",
                    {{"Stretch", 0}, {"Tile", 1}, {"DistributePerSegment", 2}, {"RepeatPerSegment", 3}});

ENGINE_REFLECT(LineRenderer, "engine.LineRenderer") {
    type.Base<Renderer>();
    type.Property("positions", &LineRenderer::GetPositions, &LineRenderer::SetPositions);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("loop", &LineRenderer::loop);
    type.Field("startWidth", &LineRenderer::startWidth);
    type.Field("endWidth", &LineRenderer::endWidth);
    type.Field("widthCurve", &LineRenderer::widthCurve);
    type.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    type.Field("startColor", &LineRenderer::startColor);
    type.Field("endColor", &LineRenderer::endColor);
    type.Field("colorGradient", &LineRenderer::colorGradient);
    type.Field("textureMode", &LineRenderer::textureMode);
}

}  // namespace engine
