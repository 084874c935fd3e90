#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {

// Scene wiring for the drive: the scene's main camera (and the canvases it carries) keeps its x at
// the target's x plus `offsetX` while this is enabled, and goes back to where it was when this is
// disabled or destroyed, so the screens after the drive see the camera unmoved.
class CameraFollowX : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float offsetX = 0.0f;  // world units

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Transform> _camera;
    engine::Vector3 _cameraStart;
};

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
