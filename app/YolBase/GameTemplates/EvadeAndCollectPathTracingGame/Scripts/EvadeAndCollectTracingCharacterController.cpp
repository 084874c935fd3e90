/*
 * Runs the character along a drawn stroke. Initialize turns the stroke's points into a Bezier path
 * and resets the run, and Update then adds to the travelled distance each frame, places the
 * character at that distance and fills the line to match. isInitialized and isEndReached gate
 * Update, so nothing moves before the first Initialize, or after an end or a stop until the next
 * one. The line's object is destroyed when a run ends, is stopped, or the character is removed.
 */
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectTracingCharacterController.h"

#include <algorithm>

#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/TracingCharacterController.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/routine/Waits.h"
#include "libs/spline/BezierPath.h"
#include "libs/spline/BezierPathComponent.h"

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

using PathTracingGame::Scripts::TracingCharacterController;

void EvadeAndCollectTracingCharacterController::Start() {
    _initScale = transform().lossyScale();
    onReachingEnd.AddListener(*this, [this] { ResetScale(); });
    onInCorrectPickup.AddListener(*this, [this] { ResetScale(); });
}

// Also works in the middle of a run: the character jumps to the first new point and the distance
// starts again from 0. onStartMoving comes last, so its listeners see the new path and the cleared
// flags.
void EvadeAndCollectTracingCharacterController::Initialize(const std::vector<engine::Vector3>& points,
                                                           engine::LineRenderer* line) {
    transform().SetLocalScale(_initScale);
    if (!points.empty()) transform().SetPosition(points.front());
    CreatePath(points);
    _lineRenderer = line;
    isInitialized = true;
    isEndReached = false;
    distanceTravelled = 0.0f;
    onStartMoving.Invoke();
}

// Without a path component the length becomes 0, so at a non-negative speed the next Update ends
// the run at once.
void EvadeAndCollectTracingCharacterController::CreatePath(const std::vector<engine::Vector3>& points) {
    if (!_bezierPath) {
        engine::Log::Error(gameObject().name + ": no Bezier path component to run on");
        totalDistance = 0.0f;
        return;
    }
    _bezierPath->gameObject().SetActive(true);
    _bezierPath->SetPath(libs::spline::BezierPath(points, false, libs::spline::PathSpace::XYZ));
    totalDistance = _bezierPath->length();
}

void EvadeAndCollectTracingCharacterController::Update() {
    if (!isInitialized || isEndReached) return;
    distanceTravelled += speed * static_cast<float>(engine::Time::deltaTime);
    // The last step can overshoot. With a length of 5 and 4.98 travelled, a step of 0.05 gives
    // 5.03, and the clamp samples the path at 5, its end.
    if (_bezierPath)
        transform().SetPosition(_bezierPath->GetPointAtDistance(std::min(distanceTravelled, totalDistance)));
    if (_lineRenderer)
        _lineRenderer->material().SetFloat(
            "_FillingValue", TracingCharacterController::FillingValue(distanceTravelled, totalDistance));
    // Listeners are called while the line still exists. The flag then stops later frames, so the
    // event is raised once per run. This frame returns before the turn and onMoving below.
    if (distanceTravelled >= totalDistance) {
        onReachingEnd.Invoke();
        DestroyLine();
        isEndReached = true;
        return;
    }
    if (_bezierPath)
        TracingCharacterController::Turn(transform(), *_bezierPath, distanceTravelled, rotationType,
                                         scaleSpeed, _initScale, direction, angle, targetScale);
    onMoving.Invoke();
}

void EvadeAndCollectTracingCharacterController::ResetScale() {
    transform().SetLocalScale(
        TracingCharacterController::GetTheAccurateVector3(_initScale, transform().localScale()));
}

void EvadeAndCollectTracingCharacterController::DestroyLine() {
    if (_lineRenderer) engine::Object::Destroy(&_lineRenderer->gameObject());
}

// Ends the run where it stands: onReachingEnd is not raised, so the size reset tied to it does not
// happen here either.
void EvadeAndCollectTracingCharacterController::StopTheCharacter() {
    isEndReached = true;
    DestroyLine();
}

void EvadeAndCollectTracingCharacterController::Destroy() {
    StartRoutine(RemoveLater());
}

// A character without a parent removes its own object instead. The wait does not pause Update, so
// a run in progress goes on during it.
engine::Routine EvadeAndCollectTracingCharacterController::RemoveLater() {
    co_await engine::WaitForSeconds(1.5f);
    DestroyLine();
    engine::Transform* parent = transform().parent();
    engine::Object::Destroy(parent ? &parent->gameObject() : &gameObject());
}

// Registers settings, events and callable methods by name. Run state such as distanceTravelled and
// totalDistance is left out, since Initialize and CreatePath set it for each path.
ENGINE_REFLECT(EvadeAndCollectTracingCharacterController,
               "YolBase.GameTemplates.EvadeAndCollectPathTracingGame.Scripts."
               "EvadeAndCollectTracingCharacterController") {
    using T = EvadeAndCollectTracingCharacterController;
    type.Base<engine::Behaviour>();
    type.Field("_bezierPath", &T::_bezierPath);
    type.Field("speed", &T::speed);
    type.Field("rotationType", &T::rotationType);
    type.Field("scaleSpeed", &T::scaleSpeed);
    type.Field("onStartMoving", &T::onStartMoving);
    type.Field("onMoving", &T::onMoving);
    type.Field("onReachingEnd", &T::onReachingEnd);
    type.Field("onCorrectPickup", &T::onCorrectPickup);
    type.Field("onInCorrectPickup", &T::onInCorrectPickup);
    type.Method("StopTheCharacter", &T::StopTheCharacter);
    type.Method("Destroy", &T::Destroy);
    type.Method("InvokeCorrectPickup", &T::InvokeCorrectPickup);
    type.Method("InvokeInCorrectPickup", &T::InvokeInCorrectPickup);
}

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
