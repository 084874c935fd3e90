#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
class Material;
class Transform;
}  // namespace engine

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

// Draws a stroke from the pointer events of its own object, only when the press lands within
// 1 world unit of the character's 2D collider; a stroke of three or more points goes to
// PointerUpAction.
class EvadeAndCollectDrawSwipeHandler : public engine::Behaviour,
                                        public engine::IPointerDownHandler,
                                        public engine::IDragHandler,
                                        public engine::IPointerUpHandler {
public:
    static constexpr float START_RADIUS = 1.0f;  // world units

    engine::Ref<engine::GameObject> _lineRendererTemplate;
    engine::Ref<engine::Transform> _lineRendererParent;
    engine::Ref<engine::Material> _referenceMaterial;
    engine::Ref<engine::LineRenderer> _currentLineRenderer;
    std::vector<engine::Vector3> points;  // world space, z = 0
    float timer = 0.0f;
    float totalDistance = 0.0f;
    bool _isValidStartPoint = false;
    // Set by code (the game's handler); the line is the stroke's own, alive while the caller runs.
    std::function<void(const std::vector<engine::Vector3>&, engine::LineRenderer*)> PointerUpAction;
    engine::Ref<engine::Camera> _camera;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    bool ToWorld(const engine::PointerEventData& eventData, engine::Vector3& out);
    void AddPoint(const engine::PointerEventData& eventData);
};

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
