#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class LineRenderer;
class Material;
class GameObject;
class Transform;
}  // namespace engine

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

// What both drawing handlers do with a stroke: a line copied from a template with its own
// material copy (freed with the line), and raw points smoothed onto it. Points are world space
// with z = 0; distances are x-y lengths in world units.
struct StrokeLine {
    static constexpr float ADD_POINT_INTERVAL = 0.05f;        // seconds
    static constexpr float MIN_DISTANCE_TO_ADD_POINT = 0.1f;  // world units
    static constexpr float TILING_PER_UNIT_DISTANCE = 2.0f;
    static constexpr int SMOOTHNESS = 8;

    // A copy of `lineTemplate` under `parent` whose line draws with its own copy of `material`;
    // null (logged) when the template has no line renderer.
    static engine::LineRenderer* MakeLine(const engine::GameObject& lineTemplate, engine::Transform* parent,
                                          engine::Material* material);
    // Appends `point`, re-smooths the whole stroke onto `line` and sets its "_Tiling" by the
    // stroke's length; `totalDistance` grows by the new segment.
    static void AddPoint(std::vector<engine::Vector3>& points, float& totalDistance,
                         engine::LineRenderer* line, engine::Vector3 point);
    // The x-y distance between two points.
    static float PlanarDistance(engine::Vector3 a, engine::Vector3 b);
};

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
