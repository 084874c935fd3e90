#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/math/Vector3.h"

namespace YolCore3d::Utils {

// Spins its object about its own axes and can bring it back to the angles it started with: a
// pending return snaps on the first frame, while turning, whose angles lie within 1 degree.
class RotateObject : public engine::Behaviour {
public:
    engine::Vector3 RotationSpeed{0.0f, 0.0f, 0.0f};  // degrees per second about own x, y, z
    bool RotateOnStart = false;
    engine::Event<> StartEvent;
    engine::Event<> StopEvent;
    engine::Event<> ResetEvent;
    bool _isRotating = false;
    bool _resetRotation = false;
    engine::Vector3 _initialRotation{0.0f, 0.0f, 0.0f};  // world Euler degrees at start

    void Start() override;
    void Update() override;
    void StartRotation();
    void StopRotation();
    void ResetRotation();
};

}  // namespace YolCore3d::Utils
