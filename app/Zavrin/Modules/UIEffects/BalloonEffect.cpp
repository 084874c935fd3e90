/*
 * Swings an object around its starting place on one world axis; Awake keeps the transform, Start
 * records the centre and a random time offset, and Update writes the position.
 */
#include "app/Zavrin/Modules/UIEffects/BalloonEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

void BalloonEffect::Awake() {
    _transform = &transform();
}

void BalloonEffect::Start() {
    _targetPos = transform().position();
    _initialValue = _effectType == EffectType::Horizontal ? _targetPos.x : _targetPos.y;
    // The offset keeps objects that start together from swinging in step.
    _timeOffset = engine::Random::Range(0.0f, 1.0f);
}

void BalloonEffect::Update() {
    if (!_transform) return;
    // With a centre of 100 and an amplitude of 20, the value stays between 80 and 120.
    const float value =
        _initialValue +
        _amplitude * std::sin(_speed * (static_cast<float>(engine::Time::time) + _timeOffset));
    // Read afresh so that other code can still move the object along the free axis; z is put back
    // to its starting value.
    engine::Vector3 position = _transform->position();
    if (_effectType == EffectType::Horizontal)
        position.x = value;
    else
        position.y = value;
    position.z = _targetPos.z;
    _transform->SetPosition(position);
}

ENGINE_REFLECT_ENUM(BalloonEffect::EffectType, "BalloonEffect.EffectType",
                    {{"Vertical", 0}, {"Horizontal", 1}});

ENGINE_REFLECT(BalloonEffect, "BalloonEffect") {
    using T = BalloonEffect;
    type.Base<engine::Behaviour>();
    type.Field("_effectType", &T::_effectType);
    type.Field("_amplitude", &T::_amplitude);
    type.Field("_speed", &T::_speed);
}
