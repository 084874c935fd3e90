#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"

namespace engine {
class RectTransform;
}

// Bobs a UI element's anchored y: y0 + amplitude * sin(speed * (t + phase)). The start
// position is read at the end of the first frame, after layout, and nothing moves before.
class UIFloatingEffect : public engine::Behaviour {
public:
    float _amplitude = 20.0f;  // canvas units
    float _speed = 2.0f;       // radians per second
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vector2 _targetPos{0.0f, 0.0f};
    float _initialY = 0.0f;
    float _timeOffset = 0.0f;

    void Start() override;
    void Update() override;

private:
    engine::Routine StoreStart();
    bool stored_ = false;
};
