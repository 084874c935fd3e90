#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
class Transform;
}  // namespace engine

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

// Records the primary pointer's stroke (polled every frame) into a smoothed line of its own and,
// on release, hands a stroke of more than two points to the game's handler for a runner.
class DrawingSwipeHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _lineRendererTemplate;
    engine::Ref<engine::Transform> _lineRendererParent;
    engine::Ref<engine::Material> _referenceMaterial;
    engine::Ref<engine::LineRenderer> _currentLineRenderer;
    std::vector<engine::Vector3> points;  // world space, z = 0
    float timer = 0.0f;                   // seconds since the last point
    float totalDistance = 0.0f;           // world units

    void Update() override;

private:
    void AddPoint();
    bool drawing_ = false;
};

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
