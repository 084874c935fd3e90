#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// Bobs its object along world y (or x): p0 + amplitude * sin(speed * (t + phase)), t the game
// clock in seconds and the phase a random number in [0, 1] drawn once.
class BalloonEffect : public engine::Behaviour {
public:
    enum class EffectType { Vertical = 0, Horizontal = 1 };

    EffectType _effectType = EffectType::Vertical;
    float _amplitude = 20.0f;  // world units
    float _speed = 2.0f;       // radians per second
    engine::Ref<engine::Transform> _transform;
    engine::Vector3 _targetPos{0.0f, 0.0f, 0.0f};
    float _initialValue = 0.0f;
    float _timeOffset = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
};
