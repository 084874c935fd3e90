#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace YolCore3d::Utils {

// Pans the camera sideways with the first touch (after it has moved 100 pixels), and on release
// snaps to a stop within 5 units or flicks up to 5 units by the pan's speed, inside the x range.
class CameraHorizontalMovement : public engine::Behaviour {
public:
    static constexpr float MAX_SPEED_THRESHOLD = 50.0f;   // units per second for the full flick
    static constexpr float MAX_OFFSET_X = 5.0f;           // world units
    static constexpr float AUTO_SNAP_MIN_DIST = 5.0f;     // world units
    static constexpr float MOVE_START_THRESHOLD = 100.0f; // screen pixels

    float _cameraMoveSpeed = 0.01f;  // world units per pixel
    float _cameraMinX = 0.0f;
    float _cameraMaxX = 0.0f;
    std::vector<float> _cameraStopPositions;
    int _direction = 1;
    float _touchStartX = 0.0f;  // pixels
    float _cameraStartX = 0.0f;
    float _startTime = 0.0f;
    engine::Vector3 _endPosition{0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Transform> _cameraTransform;

    void Awake() override;
    void Update() override;

private:
    void Release();
};

}  // namespace YolCore3d::Utils
