#pragma once
#include "engine/core/Ref.h"
#include "engine/input/BaseRaycaster.h"

namespace engine {

class Camera;

// The pointer raycaster of a camera over 2D colliders: every collider under the pointer on the
// event mask's layers, ranked by the hit renderer's sorting layer and order (objects without a
// renderer rank as "Default", order 0) and then by distance along the camera's view.
class Physics2DRaycaster : public BaseRaycaster {
public:
    int eventMask = -1;  // layers that receive pointer events (bit i = layer i)

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    std::optional<float> eventCameraDepth() const override;
};

// The pointer raycaster of a camera over 3D colliders: every hit along the pointer ray on the
// event mask's layers, nearest first.
class PhysicsRaycaster : public BaseRaycaster {
public:
    int eventMask = -1;
    float maxRayIntersections = 0;  // 0: no cap

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    std::optional<float> eventCameraDepth() const override;
};

}  // namespace engine
