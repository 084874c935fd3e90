#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

namespace NEL::GameUtils {

// Shared by the three floating effects: y0 + amplitude * sin(startTime + amplitude + speed * t)
// written in every late step, keeping the position's other components as stored on creation.
// The amplitude enters the phase too; scenes were tuned with it.
class FloatingEffect : public engine::Behaviour {
public:
    float amplitude = 1.0f;
    float speed = 1.0f;      // radians per second
    float startTime = 0.0f;  // radians of phase
    float _originalY = 0.0f;
    engine::Vector3 _targetPos{0.0f, 0.0f, 0.0f};

    void Awake() override;
    void LateUpdate() override;

protected:
    virtual engine::Vector3 ReadPosition() = 0;
    virtual void WritePosition(const engine::Vector3& position) = 0;
};

// Bobs local y.
class FloatingEffect2D : public FloatingEffect {
protected:
    engine::Vector3 ReadPosition() override;
    void WritePosition(const engine::Vector3& position) override;
};

// Bobs world y.
class FloatingEffect3D : public FloatingEffect {
protected:
    engine::Vector3 ReadPosition() override;
    void WritePosition(const engine::Vector3& position) override;
};

// Bobs anchored y, in canvas units; its default amplitude is 30.
class FloatingEffectUI : public FloatingEffect {
public:
    FloatingEffectUI() { amplitude = 30.0f; }
    engine::Ref<engine::RectTransform> _rectTransform;

    void Awake() override;

protected:
    engine::Vector3 ReadPosition() override;
    void WritePosition(const engine::Vector3& position) override;
};

}  // namespace NEL::GameUtils
