/*
 * Turns one press, drag and release into a list of world points and a line drawn through them.
 * OnPointerDown decides whether the stroke counts and sets _isValidStartPoint, without which the
 * drag and release handlers do nothing. Points pass through ToWorld and then StrokeLine, and the
 * release hands the finished list to PointerUpAction.
 */
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectDrawSwipeHandler.h"

#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectTracingCharacterController.h"
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/StrokeLine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

using PathTracingGame::Scripts::StrokeLine;

void EvadeAndCollectDrawSwipeHandler::Start() {
    _camera = engine::Camera::main();
}

bool EvadeAndCollectDrawSwipeHandler::ToWorld(const engine::PointerEventData& eventData,
                                              engine::Vector3& out) {
    // Tries again on later events if Start found no main camera.
    if (!_camera) _camera = engine::Camera::main();
    if (!_camera) {
        engine::Log::Error(gameObject().name + ": no main camera to place the stroke");
        return false;
    }
    out = _camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0.0f});
    // Flattens the point onto the z = 0 plane, whatever depth the camera conversion returned.
    out.z = 0.0f;
    return true;
}

void EvadeAndCollectDrawSwipeHandler::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Vector3 at;
    // Cleared before anything can return, so a press that fails cannot inherit the previous
    // stroke's permission.
    _isValidStartPoint = false;
    if (!ToWorld(eventData, at)) return;
    for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll({at.x, at.y}, START_RADIUS)) {
        if (collider->GetComponent<EvadeAndCollectTracingCharacterController>()) {
            _isValidStartPoint = true;
            break;
        }
    }
    if (!_isValidStartPoint) return;
    if (!_lineRendererTemplate) {
        engine::Log::Error(gameObject().name + ": no line template to draw with");
        _isValidStartPoint = false;
        return;
    }
    // Each accepted press gets a line of its own, and the point list, distance and timer start
    // over with it.
    _currentLineRenderer =
        StrokeLine::MakeLine(*_lineRendererTemplate, _lineRendererParent.get(), _referenceMaterial.get());
    points.clear();
    totalDistance = 0.0f;
    timer = 0.0f;
    AddPoint(eventData);
}

void EvadeAndCollectDrawSwipeHandler::OnDrag(engine::PointerEventData& eventData) {
    if (!_isValidStartPoint) return;
    timer += static_cast<float>(engine::Time::deltaTime);
    engine::Vector3 at;
    // The timer resets only when a point is added. A pointer that has rested past the interval
    // therefore adds one as soon as it has moved far enough from the last stored point. The empty
    // check protects points.back(), as the press may have stored nothing.
    if (timer >= StrokeLine::ADD_POINT_INTERVAL && !points.empty() && ToWorld(eventData, at) &&
        StrokeLine::PlanarDistance(at, points.back()) > StrokeLine::MIN_DISTANCE_TO_ADD_POINT) {
        AddPoint(eventData);
        timer = 0.0f;
    }
}

void EvadeAndCollectDrawSwipeHandler::OnPointerUp(engine::PointerEventData& eventData) {
    if (!_isValidStartPoint) return;
    // Skips the interval and distance checks of OnDrag, so the stroke can end where the pointer
    // was lifted.
    AddPoint(eventData);
    _isValidStartPoint = false;
    // A press and release with no drag point between them yields at most two points and is not
    // reported.
    if (points.size() >= 3 && PointerUpAction) PointerUpAction(points, _currentLineRenderer.get());
}

void EvadeAndCollectDrawSwipeHandler::AddPoint(const engine::PointerEventData& eventData) {
    engine::Vector3 at;
    if (ToWorld(eventData, at)) StrokeLine::AddPoint(points, totalDistance, _currentLineRenderer.get(), at);
}

ENGINE_REFLECT(
    EvadeAndCollectDrawSwipeHandler,
    "YolBase.GameTemplates.EvadeAndCollectPathTracingGame.Scripts.EvadeAndCollectDrawSwipeHandler") {
    using T = EvadeAndCollectDrawSwipeHandler;
    type.Base<engine::Behaviour>();
    type.Field("_lineRendererTemplate", &T::_lineRendererTemplate);
    type.Field("_lineRendererParent", &T::_lineRendererParent);
    type.Field("_referenceMaterial", &T::_referenceMaterial);
}

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
