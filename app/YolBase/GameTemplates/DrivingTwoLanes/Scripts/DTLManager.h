#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {

// A vehicle driving right along a two-lane road over a leapfrogging background. The child
// switches lanes by tapping (OnTap) or, with the alternate control, holds to steer up and lets go
// to steer down; within 10 units of the end the vehicle slows down, stops and raises OnGameOver.
// Scene data binds the tap area to OnTap or OnPointerDown/Up and the mini-game start to
// StartVehicle.
class DTLManager : public engine::Behaviour {
public:
    static constexpr float Width = 25.6f;        // world units of one background tile
    static constexpr float EaseDuration = 0.5f;  // seconds of a lane change or a start
    // Distance to the end, in world units, at which the slow-down begins.
    static constexpr float SLOW_DOWN_DISTANCE = 10.0f;

    engine::Ref<engine::Transform> _vehicleTransform;
    std::vector<engine::Ref<engine::Transform>> _tires;
    engine::Ref<engine::GameObject> _background;
    float _currentSpeed = 5.0f;  // world units per second
    float _minY = 0.0f;          // world height of the bottom lane
    float _maxY = 0.0f;          // world height of the top lane
    engine::Ref<engine::Transform> _endTransform;
    engine::Vector3 _endPosition;
    bool _stopInstantlyOnGameOver = false;
    bool _useAlternateControl = false;
    float _angleChange = 0.0f;  // degrees per second
    float _maxAngle = 0.0f;     // degrees
    float _ySpeedMultiplier = 0.0f;
    engine::Event<> OnPickObject;
    engine::Event<> OnHitObject;
    engine::Event<> OnGameOver;
    std::array<engine::Ref<engine::Transform>, 3> _backgrounds;
    // The main camera when scene data leaves it empty.
    engine::Ref<engine::Transform> _mainCameraTransform;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartVehicle();
    void StopVehicle(float endPosition, bool gameOver);
    void OnTap();
    void OnPointerDown();
    void OnPointerUp();

    bool isInBottomLane() const { return _isInBottomLane; }
    bool acceptInput() const { return _acceptInput; }
    bool carStopped() const { return _carStopped; }
    float currentSpeedBackup() const { return _currentSpeedBackup; }
    engine::Transform* motor() const { return _motor.get(); }

private:
    engine::Routine StartUpRoutine();
    engine::Routine DeAccelerateRoutine(float endPosition, bool gameOver);
    void Steer(float frameTime);

    engine::Ref<engine::Transform> _thisTransform;
    engine::Ref<engine::Transform> _motor;
    bool _isInBottomLane = false;
    bool _acceptInput = true;
    bool _carStopped = false;
    float _currentSpeedBackup = 0.0f;
    bool _moveUp = false;
    bool _moveDown = false;
    float _yChange = 0.0f;
};

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
