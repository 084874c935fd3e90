/*
 * Drives a vehicle along x, recycles three background tiles around the camera, and handles lane
 * changes and braking. StartUpRoutine saves the configured speed in _currentSpeedBackup and zeroes
 * _currentSpeed, so the vehicle stands still until StartVehicle tweens the speed back up. Update
 * moves the vehicle by _currentSpeed, which DeAccelerateRoutine lowers again near the end.
 * _carStopped blocks taps and keeps Update from starting a second braking routine.
 */
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/DTLManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/GenericTweens.h"
#include "engine/tween/TransformTweens.h"

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {
namespace tw = engine::tween;

void DTLManager::Awake() {
    _thisTransform = engine::Ref<engine::Transform>(transform());
    // The first child carries the height and tilt, while Update moves its parent along x, so a
    // lane change never disturbs the forward motion.
    if (_vehicleTransform && _vehicleTransform->childCount() > 0)
        _motor = engine::Ref<engine::Transform>(_vehicleTransform->GetChild(0));
    _yChange = std::fabs(_maxY - _minY);
}

void DTLManager::Start() {
    StartRoutine(StartUpRoutine());
}

engine::Routine DTLManager::StartUpRoutine() {
    if (_background) {
        // The original takes slot 0 and the copies go to x -25.6 and 25.6. With the original at x
        // 0 the three tiles form one row 76.8 units wide.
        _backgrounds[0] = engine::Ref<engine::Transform>(_background->transform());
        const float xs[2] = {-Width, Width};
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& copy = engine::Object::Instantiate(
                *_background, engine::Vector3(xs[i], 0, -1), engine::Quaternion::identity, &transform());
            _backgrounds[size_t(i) + 1] = engine::Ref<engine::Transform>(copy.transform());
        }
    }
    if (_endTransform) _endTransform->SetPosition(_endPosition);
    if (!_mainCameraTransform)
        if (engine::Camera* camera = engine::Camera::main())
            _mainCameraTransform = engine::Ref<engine::Transform>(camera->transform());
    // StartVehicle tweens towards this backup, which is 0 until this line has run, so the routine
    // has to get here before the vehicle is started.
    _currentSpeedBackup = _currentSpeed;
    _currentSpeed = 0.0f;
    co_await engine::WaitForSeconds(0.5f);
    if (!_useAlternateControl && _motor) {
        engine::Vector3 at = _motor->position();
        at.y = _minY;
        _motor->SetPosition(at);
        // OnTap picks its direction from this flag, so it has to agree with the height just set.
        _isInBottomLane = true;
    }
}

void DTLManager::Update() {
    if (!_vehicleTransform) return;
    engine::Transform& vehicle = *_vehicleTransform;
    // Measured from _endPosition, while the braking aims at _endTransform when there is one. With
    // an end at x 100 this fires once the vehicle passes 90.
    if (!_carStopped && std::fabs(vehicle.position().x - _endPosition.x) < SLOW_DOWN_DISTANCE) {
        StartRoutine(DeAccelerateRoutine(_endTransform ? _endTransform->position().x : _endPosition.x, true));
        _carStopped = true;
    }
    if (_mainCameraTransform) {
        const float cameraX = _mainCameraTransform->position().x;
        for (auto& tile : _backgrounds) {
            if (!tile) continue;
            engine::Vector3 at = tile->position();
            // A tile left more than 50.2 units behind jumps three widths to the front of the row.
            // With the camera at 30, the tile at -25.6 is 55.6 away and moves to 51.2.
            if (std::fabs(at.x - cameraX) > 50.2f) {
                at.x += 3 * Width;
                tile->SetPosition(at);
            }
        }
    }
    // Sits below the tile loop, so the background still follows the camera while the vehicle
    // stands; steering, further down, works only in motion.
    if (_currentSpeed == 0.0f) return;
    const float dt = engine::Time::deltaTime;
    engine::Vector3 at = vehicle.position();
    at.x += _currentSpeed * dt;
    vehicle.SetPosition(at);
    for (auto& tire : _tires) {
        if (!tire) continue;
        engine::Vector3 angles = tire->localEulerAngles();
        // The tires turn 90 degrees per world unit driven: speed 5 over a 0.02 s frame covers 0.1
        // units and turns them 9 degrees.
        angles.z -= _currentSpeed * dt * 90.0f;
        tire->SetLocalEulerAngles(angles);
    }
    if (_useAlternateControl) Steer(dt);
}

// Until the first pointer event neither flag is set and the motor keeps its height and tilt. After
// that one of them is set at all times, so it is heading for either the top or the bottom limit.
void DTLManager::Steer(float frameTime) {
    if (!_motor || (!_moveUp && !_moveDown)) return;
    engine::Transform& motor = *_motor;
    float a = motor.localEulerAngles().z;
    // Brings the angle into the range around zero that the clamps below expect; 350 becomes -10.
    if (a > 180.0f) a -= 360.0f;
    engine::Vector3 at = motor.position();
    // Scaling by the forward speed keeps the slope constant while the vehicle speeds up or brakes:
    // a multiplier of 0.5 climbs half a unit per unit driven.
    const float dy = _currentSpeed * _ySpeedMultiplier * frameTime;
    const float s = _angleChange * frameTime;
    auto wrap = [](float angle) { return angle > 180.0f ? angle - 360.0f : angle; };
    if (_moveUp) {
        at.y = std::clamp(at.y + dy, _minY, _maxY);
        // At the top the tilt falls back and the lower bound of 0 stops it at level: 2 degrees
        // with a step of 3 gives -1, clamped to 0. Below the top it keeps growing up to _maxAngle.
        // The downward branch mirrors this.
        if (std::fabs(_maxY - at.y) < 0.0001f)
            a = std::clamp(wrap(a - s), 0.0f, _maxAngle);
        else
            a = std::clamp(wrap(a + s), -_maxAngle, _maxAngle);
    } else {
        at.y = std::clamp(at.y - dy, _minY, _maxY);
        if (std::fabs(at.y - _minY) < 0.0001f)
            a = std::clamp(wrap(a + s), -_maxAngle, 0.0f);
        else
            a = std::clamp(wrap(a - s), -_maxAngle, _maxAngle);
    }
    engine::Vector3 angles = motor.localEulerAngles();
    angles.z = a;
    motor.SetLocalEulerAngles(angles);
    motor.SetPosition(at);
}

void DTLManager::StartVehicle() {
    tw::To(
        *this, [this] { return _currentSpeed; }, [this](float v) { _currentSpeed = v; }, _currentSpeedBackup,
        EaseDuration)
        .SetEase(tw::Ease::InSine)
        .SetLink(*this);
    // Lets taps through again and rearms the end-of-road check in Update.
    _carStopped = false;
}

void DTLManager::StopVehicle(float endPosition, bool gameOver) {
    StartRoutine(DeAccelerateRoutine(endPosition, gameOver));
    // Keeps Update from starting its own braking towards the road's end on top of this one. With
    // gameOver false the vehicle stops without raising OnGameOver.
    _carStopped = true;
}

engine::Routine DTLManager::DeAccelerateRoutine(float endPosition, bool gameOver) {
    if (gameOver && _stopInstantlyOnGameOver) {
        _currentSpeed = 0.0f;
        OnGameOver.Invoke();
        co_return;
    }
    while (true) {
        // The speed shrinks along with the distance left, so it would creep towards zero without
        // arriving; this cut-off ends the routine. A vehicle that is already standing finishes
        // here on the first pass.
        if (_currentSpeed <= 0.1f) {
            _currentSpeed = 0.0f;
            if (gameOver) OnGameOver.Invoke();
            co_return;
        }
        const float x = _vehicleTransform ? _vehicleTransform->position().x : endPosition;
        // The speed equals the distance left, capped at the cruising speed: with a backup of 5, 8
        // units left give 5 and 3 units left give 3. An end already passed gives 0, which stops
        // the vehicle on the next pass.
        _currentSpeed = std::clamp(endPosition - x, 0.0f, _currentSpeedBackup);
        co_await engine::NextFrame;
    }
}

void DTLManager::OnTap() {
    if (!_acceptInput || _carStopped || !_motor) return;
    // Taps are refused until the tween completes. One taken midway would measure its target from a
    // height between the lanes and leave the vehicle off both.
    _acceptInput = false;
    engine::Transform& motor = *_motor;
    const float target = motor.localPosition().y + (_isInBottomLane ? _yChange : -_yChange);
    tw::LocalMoveY(motor, target, EaseDuration)
        .SetEase(tw::Ease::InOutSine)
        .SetLink(*this)
        .OnComplete([this] { _acceptInput = true; });
    // Flipped as the move begins, so during the tween isInBottomLane() names the lane being
    // entered.
    _isInBottomLane = !_isInBottomLane;
}

void DTLManager::OnPointerDown() {
    _moveUp = true;
    _moveDown = false;
}

void DTLManager::OnPointerUp() {
    _moveUp = false;
    // Letting go steers down rather than holding the height.
    _moveDown = true;
}

ENGINE_REFLECT(DTLManager, "YolBase.Core.GameTemplates.DrivingTwoLanes.DTLManager") {
    using T = DTLManager;
    type.Base<engine::Behaviour>();
    type.Field("_vehicleTransform", &T::_vehicleTransform);
    type.Field("_tires", &T::_tires);
    type.Field("_background", &T::_background);
    type.Field("_currentSpeed", &T::_currentSpeed);
    type.Field("_minY", &T::_minY);
    type.Field("_maxY", &T::_maxY);
    type.Field("_endTransform", &T::_endTransform);
    type.Field("_endPosition", &T::_endPosition);
    type.Field("_stopInstantlyOnGameOver", &T::_stopInstantlyOnGameOver);
    type.Field("_useAlternateControl", &T::_useAlternateControl);
    type.Field("_angleChange", &T::_angleChange);
    type.Field("_maxAngle", &T::_maxAngle);
    type.Field("_ySpeedMultiplier", &T::_ySpeedMultiplier);
    type.Field("OnPickObject", &T::OnPickObject);
    type.Field("OnHitObject", &T::OnHitObject);
    type.Field("OnGameOver", &T::OnGameOver);
    type.Field("_mainCameraTransform", &T::_mainCameraTransform);
    // Scene data can bind to the methods registered here; StopVehicle is not among them and is
    // called from code.
    type.Method("StartVehicle", &T::StartVehicle);
    type.Method("OnTap", &T::OnTap);
    type.Method("OnPointerDown", &T::OnPointerDown);
    type.Method("OnPointerUp", &T::OnPointerUp);
}

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
