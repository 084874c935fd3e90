/*
 * Rotates the object each frame while _isRotating is set, and can end the spin at the starting
 * angles. Start records those angles before any rotation begins; ResetRotation only raises a flag,
 * which Update acts on once the spin passes close enough to them.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/RotateObject.h"

#include "engine/core/GameObject.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolCore3d::Utils {

void RotateObject::Start() {
    _initialRotation = transform().eulerAngles();
    if (RotateOnStart) StartRotation();
}

void RotateObject::StartRotation() {
    _isRotating = true;
    StartEvent.Invoke();
}

void RotateObject::StopRotation() {
    _isRotating = false;
    StopEvent.Invoke();
}

// Update returns early while stopped, so a request made then stays pending until StartRotation.
void RotateObject::ResetRotation() { _resetRotation = true; }

void RotateObject::Update() {
    if (!_isRotating) return;
    transform().Rotate(RotationSpeed * static_cast<float>(engine::Time::deltaTime));
    if (!_resetRotation) return;
    float d = (transform().eulerAngles() - _initialRotation).magnitude();
    // Takes the short way round: 359.5 against 0 on one axis differs by 359.5, which becomes 0.5
    // and counts as arrived.
    if (d > 180.0f) d = 360.0f - d;
    if (d > 1.0f) return;
    _isRotating = false;
    // Listeners here still see the angles before the snap; those of ResetEvent see the restored
    // ones.
    StopEvent.Invoke();
    _resetRotation = false;
    transform().SetEulerAngles(_initialRotation);
    ResetEvent.Invoke();
}

ENGINE_REFLECT(RotateObject, "YolCore3d.Utils.RotateObject") {
    using T = RotateObject;
    type.Base<engine::Behaviour>();
    type.Field("RotationSpeed", &T::RotationSpeed);
    type.Field("RotateOnStart", &T::RotateOnStart);
    type.Field("StartEvent", &T::StartEvent);
    type.Field("StopEvent", &T::StopEvent);
    type.Field("ResetEvent", &T::ResetEvent);
    type.Method("StartRotation", &T::StartRotation);
    type.Method("StopRotation", &T::StopRotation);
    type.Method("ResetRotation", &T::ResetRotation);
}

}  // namespace YolCore3d::Utils
