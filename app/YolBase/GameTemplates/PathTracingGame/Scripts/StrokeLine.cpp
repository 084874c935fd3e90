/*
 * Builds the visible line for a stroke and grows it point by point. MakeLine supplies a renderer
 * with its own material, and AddPoint writes the smoothed curve and the tiling to it. The caller
 * holds the point list and the running length, and must pass the same pair for the whole stroke.
 */
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/StrokeLine.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "libs/spline/CatmullRom.h"

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

engine::LineRenderer* StrokeLine::MakeLine(const engine::GameObject& lineTemplate, engine::Transform* parent,
                                           engine::Material* material) {
    engine::GameObject& copy = engine::Object::Instantiate(lineTemplate, parent);
    auto* line = copy.GetComponent<engine::LineRenderer>();
    if (!line) line = copy.GetComponentInChildren<engine::LineRenderer>();
    if (!line) {
        engine::Log::Error(copy.name + ": the line template has no line renderer");
        return nullptr;
    }
    // The renderer owns the copy it makes, so the copy dies with the line.
    if (material) line->SetSharedMaterial(material);
    // Called for its side effect: it makes the private material copy now. It must follow
    // SetSharedMaterial so that the copy is taken from `material`.
    line->material();
    return line;
}

float StrokeLine::PlanarDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void StrokeLine::AddPoint(std::vector<engine::Vector3>& points, float& totalDistance,
                          engine::LineRenderer* line, engine::Vector3 point) {
    point.z = 0.0f;
    points.push_back(point);
    // The first point has no segment. Adding (3, 4) after (0, 0) adds 5 units, which gives a
    // tiling of 10.
    if (points.size() >= 2)
        totalDistance += PlanarDistance(points[points.size() - 1], points[points.size() - 2]);
    // Without a line the point and the length are still recorded; just the drawing is skipped.
    if (!line) return;
    const std::vector<engine::Vector3> smooth = libs::spline::SmoothPoints(points, SMOOTHNESS);
    line->SetPositions(smooth);
    line->material().SetFloat("_Tiling", totalDistance * TILING_PER_UNIT_DISTANCE);
}

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
