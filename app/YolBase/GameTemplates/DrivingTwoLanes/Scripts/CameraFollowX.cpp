/*
 * Moves the main camera along x with a target, leaving y and z alone, and on disable returns it to
 * the position noted at enable.
 */
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/CameraFollowX.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {

void CameraFollowX::OnEnable() {
    engine::Camera* camera = engine::Camera::main();
    // Looked up at each enable; with no main camera the Ref is left empty and the other two
    // methods do nothing.
    _camera = camera ? engine::Ref<engine::Transform>(camera->transform()) : engine::Ref<engine::Transform>();
    if (_camera) _cameraStart = _camera->position();
}

void CameraFollowX::LateUpdate() {
    if (!_camera || !target) return;
    engine::Vector3 at = _camera->position();
    // A target at x 12 with offsetX 3 puts the camera at 15.
    at.x = target->position().x + offsetX;
    _camera->SetPosition(at);
}

void CameraFollowX::OnDisable() {
    if (_camera) _camera->SetPosition(_cameraStart);
}

ENGINE_REFLECT(CameraFollowX, "YolBase.Core.GameTemplates.DrivingTwoLanes.CameraFollowX") {
    type.Base<engine::Behaviour>();
    type.Field("target", &CameraFollowX::target);
    type.Field("offsetX", &CameraFollowX::offsetX);
}

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
