/*
 * Records a pointer stroke as a list of points shown by a line renderer, and hands both to
 * PathTracingGameHandler on release. Update treats the stroke as a small state machine: the press
 * makes a fresh line and sets drawing_, held frames add points at a limited rate, and the release
 * adds a last point and ends the stroke.
 */
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/DrawingSwipeHandler.h"

#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/PathTracingGameHandler.h"
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/StrokeLine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

namespace {

// Flattens the position to z 0 so that all points of a stroke lie in one plane. Without a main
// camera it returns false and leaves out untouched.
bool PointerWorld(engine::Vector3& out) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    out = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    out.z = 0.0f;
    return true;
}

}  // namespace

void DrawingSwipeHandler::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        if (!_lineRendererTemplate) {
            engine::Log::Error(gameObject().name + ": no line template to draw with");
            return;
        }
        _currentLineRenderer =
            StrokeLine::MakeLine(*_lineRendererTemplate, _lineRendererParent.get(), _referenceMaterial.get());
        points.clear();
        totalDistance = 0.0f;
        timer = 0.0f;
        drawing_ = true;
        AddPoint();
        return;
    }
    if (!drawing_) return;
    if (engine::Input::GetMouseButton(0)) {
        timer += static_cast<float>(engine::Time::deltaTime);
        engine::Vector3 at;
        // The order of the tests matters: back() needs a non-empty list, and at must be filled
        // before the distance is taken. Distance and interval must both be met, and timer restarts
        // only when a point is added.
        if (!points.empty() && PointerWorld(at) &&
            StrokeLine::PlanarDistance(at, points.back()) > StrokeLine::MIN_DISTANCE_TO_ADD_POINT &&
            timer >= StrokeLine::ADD_POINT_INTERVAL) {
            AddPoint();
            timer = 0.0f;
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        drawing_ = false;
        AddPoint();
        // Press and release make two AddPoint calls, so a plain click with no point added while
        // held does not reach the handler.
        if (points.size() > 2) {
            if (auto* handler = PathTracingGameHandler::Instance())
                handler->SpawnCharacter(points, _currentLineRenderer.get());
            else
                engine::Log::Error(gameObject().name + ": no path tracing game handler to run the stroke");
        }
    }
}

void DrawingSwipeHandler::AddPoint() {
    engine::Vector3 at;
    if (!PointerWorld(at)) {
        engine::Log::Error(gameObject().name + ": no main camera to place the stroke");
        return;
    }
    StrokeLine::AddPoint(points, totalDistance, _currentLineRenderer.get(), at);
    engine::Log::Info("Point added");
}

ENGINE_REFLECT(DrawingSwipeHandler, "YolBase.GameTemplates.PathTracingGame.Scripts.DrawingSwipeHandler") {
    using T = DrawingSwipeHandler;
    type.Base<engine::Behaviour>();
    type.Field("_lineRendererTemplate", &T::_lineRendererTemplate);
    type.Field("_lineRendererParent", &T::_lineRendererParent);
    type.Field("_referenceMaterial", &T::_referenceMaterial);
}

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
