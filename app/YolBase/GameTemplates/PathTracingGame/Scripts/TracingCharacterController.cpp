/*
 * Moves a spawned character along a curve through the stroke and ends the run. Initialize must
 * come first: it builds the path, stores the line and opens the gate that Update checks. Each
 * Update then advances the distance, places the character, fills the line and either turns the
 * character or finishes. Finishing raises the events once and starts a delayed removal of the line
 * and the character.
 */
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/TracingCharacterController.h"

#include <algorithm>
#include <cmath>

#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/PathTracingGameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/routine/Waits.h"
#include "libs/spline/BezierPath.h"
#include "libs/spline/BezierPathComponent.h"

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

void TracingCharacterController::Initialize(const std::vector<engine::Vector3>& points,
                                            engine::LineRenderer* line) {
    _pathTracingGameHandler = PathTracingGameHandler::Instance();
    // Taken before any turning changes the scale; Turn and ResetScale both use it as the full
    // size.
    _initScale = transform().lossyScale();
    if (!points.empty()) transform().SetPosition(points.front());
    CreatePath(points);
    _lineRenderer = line;
    // Set last, because Update does nothing until the path, its length and the line are in place.
    isInitialized = true;
}

void TracingCharacterController::CreatePath(const std::vector<engine::Vector3>& points) {
    if (!_bezierPath) {
        engine::Log::Error(gameObject().name + ": no Bezier path component to run on");
        // A zero length makes the next Update finish the run at once (for a speed that is not
        // negative), so a character without a path is still removed.
        totalDistance = 0.0f;
        return;
    }
    _bezierPath->SetPath(libs::spline::BezierPath(points, false, libs::spline::PathSpace::XYZ));
    totalDistance = _bezierPath->length();
}

// Travelling 2 of 8 units gives -0.25. The test on `total` avoids a division by zero and shows an
// empty path as completely filled.
float TracingCharacterController::FillingValue(float travelled, float total) {
    return total > 0.0f ? -travelled / total : -1.0f;
}

void TracingCharacterController::Update() {
    if (!isInitialized || isEndReached) return;
    distanceTravelled += speed * static_cast<float>(engine::Time::deltaTime);
    // The distance is capped for the position, so a last step from 4.98 to 5.03 on a path of 5
    // puts the character exactly at the end.
    if (_bezierPath)
        transform().SetPosition(_bezierPath->GetPointAtDistance(std::min(distanceTravelled, totalDistance)));
    if (_lineRenderer)
        _lineRenderer->material().SetFloat("_FillingValue", FillingValue(distanceTravelled, totalDistance));
    if (distanceTravelled >= totalDistance) {
        onReachingEnd.Invoke();
        Destroy();
        // Stops later Updates from raising the end events and starting the removal again.
        // Listeners of onReachingEnd run while this is still false, those of the handler's event
        // when it is true.
        isEndReached = true;
        if (_pathTracingGameHandler) _pathTracingGameHandler->onCharacterEndReachedEvent.Invoke();
        return;
    }
    if (_bezierPath)
        Turn(transform(), *_bezierPath, distanceTravelled, rotationType, scaleSpeed, _initScale, direction,
             angle, targetScale);
}

// Static, with its state passed by reference, so that another controller can use it with its own
// fields. NoRotation leaves the fields and the transform untouched.
void TracingCharacterController::Turn(engine::Transform& character,
                                      const libs::spline::BezierPathComponent& path, float distance,
                                      RotationType type, float scaleSpeed, engine::Vector3 initScale,
                                      engine::Vector3& direction, float& angle,
                                      engine::Vector3& targetScale) {
    if (type == RotationType::NoRotation) return;
    direction = path.GetDirectionAtDistance(distance);
    const float heading = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
    if (type == RotationType::RotateWithPath) {
        angle = heading;
        character.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
        return;
    }
    // Brings the -180 to 180 result of atan2 into 0 to 360, where the left-facing half is one
    // interval. Exactly 90 and 270 count as facing right.
    const float wrapped = engine::Mathf::Repeat(heading, 360.0f);
    const bool facingLeft = wrapped > 90.0f && wrapped < 270.0f;
    // A leftward heading is shown by mirroring x and tilting, so the character never turns upside
    // down. Heading 170 gives angle 350, a 10 degree tilt, with x scale negated.
    angle = facingLeft ? wrapped + 180.0f : wrapped;
    targetScale = {facingLeft ? -initScale.x : initScale.x, initScale.y, initScale.z};
    // The share of the remaining gap closed this frame: 0.02 s at scaleSpeed 5 gives 0.1. The
    // clamp keeps a long frame from overshooting the target, so the mirroring is gradual while the
    // rotation is immediate.
    const float step =
        engine::Mathf::Clamp(static_cast<float>(engine::Time::deltaTime) * scaleSpeed, 0.0f, 1.0f);
    character.SetLocalScale(engine::Vector3::Lerp(character.localScale(), targetScale, step));
    character.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

// Uses this object's transform, so it has to be called before the removal takes place.
void TracingCharacterController::OnEndAnimation() {
    if (_pathTracingGameHandler) _pathTracingGameHandler->PlayOnEndParticleEffect(&transform());
}

engine::Vector3 TracingCharacterController::GetTheAccurateVector3(engine::Vector3 a, engine::Vector3 b) {
    auto signed_ = [](float magnitude, float sign) {
        return sign < 0.0f ? -std::fabs(magnitude) : std::fabs(magnitude);
    };
    return {signed_(a.x, b.x), signed_(a.y, b.y), signed_(a.z, b.z)};
}

// Restores the full size but keeps the current facing: with _initScale (1, 1, 1), a half-finished
// flip at (-0.4, 1, 1) becomes (-1, 1, 1).
void TracingCharacterController::ResetScale() {
    transform().SetLocalScale(GetTheAccurateVector3(_initScale, transform().localScale()));
}

void TracingCharacterController::Destroy() {
    StartRoutine(RemoveLater());
}

engine::Routine TracingCharacterController::RemoveLater() {
    co_await engine::WaitForSeconds(1.5f);
    if (_lineRenderer) engine::Object::Destroy(&_lineRenderer->gameObject());
    // The parent is looked up after the wait, so it is the one the character has at removal time.
    // Without a parent the character's own object goes.
    engine::Transform* parent = transform().parent();
    engine::Object::Destroy(parent ? &parent->gameObject() : &gameObject());
}

// The numbers are repeated by hand and must match the values in RotationType.h.
ENGINE_REFLECT_ENUM(RotationType, "YolBase.GameTemplates.PathTracingGame.Scripts.RotationType",
                    {{"NoRotation", 0}, {"RotateWithPath", 1}, {"LimitedRotation", 2}});

// Just the path, the tuning values and the end event are registered as fields; the progress of a
// run stays out of scene data.
ENGINE_REFLECT(TracingCharacterController,
               "YolBase.GameTemplates.PathTracingGame.Scripts.TracingCharacterController") {
    using T = TracingCharacterController;
    type.Base<engine::Behaviour>();
    type.Field("_bezierPath", &T::_bezierPath);
    type.Field("speed", &T::speed);
    type.Field("rotationType", &T::rotationType);
    type.Field("scaleSpeed", &T::scaleSpeed);
    type.Field("onReachingEnd", &T::onReachingEnd);
    type.Method("OnEndAnimation", &T::OnEndAnimation);
    type.Method("ResetScale", &T::ResetScale);
    type.Method("Destroy", &T::Destroy);
}

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
