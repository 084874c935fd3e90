/*
 * Drags the camera along x with the first touch and settles it on release. Update reads the touch
 * phase: a press records the finger, camera and time baselines, movement tweens the camera
 * relative to them, and the end of the touch hands over to Release. Release picks a resting x from
 * the stops or the pan speed. Update does nothing until Awake has set _cameraTransform.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/CameraHorizontalMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolCore3d::Utils {

void CameraHorizontalMovement::Awake() {
    _cameraTransform = &transform();
    _endPosition = transform().position();
}

void CameraHorizontalMovement::Update() {
    if (engine::Input::touchCount() == 0 || !_cameraTransform) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    engine::Transform& camera = *_cameraTransform;
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            // Stops a tween left from an earlier gesture, so that _cameraStartX is not recorded
            // while the camera is still gliding.
            engine::tween::Kill(camera);
            _touchStartX = touch.position.x;
            _cameraStartX = camera.position().x;
            _startTime = static_cast<float>(engine::Time::time);
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: {
            const float moved = touch.position.x - _touchStartX;
            if (std::fabs(moved) < MOVE_START_THRESHOLD) break;
            // Measured from the press, not from the last frame, so it does not accumulate. The
            // minus makes the world follow the finger: at 0.01 units per pixel, 200 pixels to the
            // right puts the camera 2 units left of its start.
            const float x = engine::Mathf::Clamp(_cameraStartX - _cameraMoveSpeed * moved, _cameraMinX, _cameraMaxX);
            const engine::Vector3 at = camera.position();
            engine::tween::MoveTo(camera, {x, at.y, at.z}, 0.2f).SetEase(engine::tween::Ease::OutSine);
            break;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            Release();
            break;
    }
}

void CameraHorizontalMovement::Release() {
    engine::Transform& camera = *_cameraTransform;
    _touchStartX = 0.0f;
    const engine::Vector3 at = camera.position();
    // Starting from the camera's own x means an empty stop list gives distance 0, and the camera
    // stays where it is. The strict comparison below keeps the earlier stop on a tie.
    float nearest = at.x;
    float best = INFINITY;
    for (float stop : _cameraStopPositions) {
        const float distance = std::fabs(stop - at.x);
        if (distance < best) {
            best = distance;
            nearest = stop;
        }
    }
    float target = nearest;
    // Flicks only when no stop is near enough. With the camera panned from 0 to 3 in 0.1 s, the
    // speed is 30, t is 30 / 50 = 0.6, and the target is 3 + 5 * 0.6 = 6.
    if (!(std::fabs(nearest - at.x) < AUTO_SNAP_MIN_DIST)) {
        _direction = at.x < _cameraStartX ? -1 : 1;
        const float moved = std::fabs(at.x - _cameraStartX);
        const float elapsed = static_cast<float>(engine::Time::time) - _startTime;
        // A release in the frame of the press has no speed to measure: a moved camera takes
        // the full flick, a still one none.
        const float t = elapsed > 0.0f ? engine::Mathf::Clamp(moved / elapsed / MAX_SPEED_THRESHOLD, 0.0f, 1.0f)
                                       : (moved > 0.0f ? 1.0f : 0.0f);
        target = at.x + MAX_OFFSET_X * t * static_cast<float>(_direction);
    }
    // Applies to stops too: one outside the range is replaced by the nearer limit.
    target = engine::Mathf::Clamp(target, _cameraMinX, _cameraMaxX);
    _endPosition = {target, at.y, at.z};
    engine::tween::MoveTo(camera, _endPosition, 1.0f).SetEase(engine::tween::Ease::OutSine);
}

ENGINE_REFLECT(CameraHorizontalMovement, "YolCore3d.Utils.CameraHorizontalMovement") {
    using T = CameraHorizontalMovement;
    type.Base<engine::Behaviour>();
    type.Field("_cameraMoveSpeed", &T::_cameraMoveSpeed);
    type.Field("_cameraMinX", &T::_cameraMinX);
    type.Field("_cameraMaxX", &T::_cameraMaxX);
    type.Field("_cameraStopPositions", &T::_cameraStopPositions);
}

}  // namespace YolCore3d::Utils
