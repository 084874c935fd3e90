/*
 * Records where a moving object has been and draws that path as a ribbon. LateUpdate removes old
 * points and appends the current position at the back of points_, and both the spacing test and
 * Render's reverse walk rely on that oldest-first order. Render rebuilds the whole ribbon on each
 * call, giving every point a width and colour from its age.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(points_.size()) ? points_[index].position : Vector3::zero;
}

float TrailRenderer::WidthAt(float t) const {
    // A non-empty curve replaces startWidth and endWidth, and widthMultiplier scales either
    // result. With widths 1 and 0, a multiplier of 2 and t = 0.25, the width is 0.75 * 2 = 1.5.
    const float w =
        widthCurve.length() > 0 ? widthCurve.Evaluate(t) : startWidth + (endWidth - startWidth) * t;
    return w * widthMultiplier;
}

Color TrailRenderer::ColorAt(float t) const {
    if (!colorGradient.empty()) return colorGradient.Evaluate(t);
    return Color::LerpUnclamped(startColor, endColor, t);
}

void TrailRenderer::DropExpired() {
    const float now = Time::time;
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [&](const TrailPoint& p) { return now - p.time >= time; }),
                  points_.end());
}

void TrailRenderer::LateUpdate() {
    // Expiry comes before the emitting test, so a trail keeps shrinking after emission stops.
    DropExpired();
    if (!emitting) return;
    const Vector3 head = transform().position();
    // Distance is measured from the last recorded point, not from the last frame, so slow movement
    // adds up: at 0.04 units a frame in a straight line and a spacing of 0.1, the third frame
    // records.
    if (points_.empty() || Vector3::Distance(points_.back().position, head) >= minVertexDistance) {
        points_.push_back({head, Time::time});
    }
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vector3::zero);
    for (const TrailPoint& p : points_) b.Encapsulate(p.position);
    b.Expand(std::max(std::abs(WidthAt(0.0f)), std::abs(WidthAt(1.0f))));
    return b;
}

void TrailRenderer::Render(RenderContext& context) {
    // Also guards the division by `time` in the lambda below.
    if (time <= 0.0f) return;
    const float now = Time::time;
    std::vector<RibbonBuilder::Point> ribbon;
    float distance = 0.0f;
    auto add = [&](Vector3 position, float age) {
        // Path length from the head in world units. In Tile mode it becomes u, so points 0, 2 and
        // 5 units along get u = 0, 2 and 5.
        if (!ribbon.empty()) distance += Vector3::Distance(ribbon.back().position, position);
        RibbonBuilder::Point p;
        p.position = position;
        const float t = std::clamp(age / time, 0.0f, 1.0f);
        p.width = WidthAt(t);
        p.color = ColorAt(t);
        p.u = textureMode == LineTextureMode::Tile ? distance : t;
        ribbon.push_back(p);
    };
    // Head first, then back in time.
    const Vector3 head = transform().position();
    // The live head joins the strip to the object between recorded points. It is left out when it
    // coincides with the newest point, which would give a zero-length segment.
    if (emitting && (points_.empty() || Vector3::Distance(points_.back().position, head) > 1e-6f))
        add(head, 0.0f);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        if (now - it->time < time) add(it->position, now - it->time);
    }
    vertices_.clear();
    indices_.clear();
    RibbonBuilder::Build(ribbon, context, vertices_, indices_);
    if (indices_.empty()) return;
    const Material& m = MaterialAt(0);
    RenderState state;
    state.blend = m.blendMode;
    state.depthTest = true;
    // The points are already in world space, hence the identity matrix.
    context.Draw(vertices_, indices_, Matrix4x4::identity, m, state);
}

ENGINE_REFLECT(TrailRenderer, "engine.TrailRenderer") {
    type.Base<Renderer>();
    type.Field("time", &TrailRenderer::time);
    type.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    type.Field("emitting", &TrailRenderer::emitting);
    type.Field("startWidth", &TrailRenderer::startWidth);
    type.Field("endWidth", &TrailRenderer::endWidth);
    type.Field("widthCurve", &TrailRenderer::widthCurve);
    type.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    type.Field("startColor", &TrailRenderer::startColor);
    type.Field("endColor", &TrailRenderer::endColor);
    type.Field("colorGradient", &TrailRenderer::colorGradient);
    type.Field("textureMode", &TrailRenderer::textureMode);
    type.Method("Clear", &TrailRenderer::Clear);
}

}  // namespace engine
