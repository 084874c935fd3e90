/*
 * Moves a UI element up and down on a sine wave around the position it had when its start was
 * stored. Start finds the transform and launches a routine that records the position, and Update
 * stays idle until that routine sets stored_.
 */
#include "app/Zavrin/Modules/UIEffects/UIFloatingEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "engine/ui/RectTransform.h"

void UIFloatingEffect::Start() {
    _rectTransform = GetComponent<engine::RectTransform>();
    StartRoutine(StoreStart());
}

engine::Routine UIFloatingEffect::StoreStart() {
    co_await engine::WaitForEndOfFrame();
    if (!_rectTransform) co_return;
    _targetPos = _rectTransform->anchoredPosition();
    _initialY = _targetPos.y;
    // A random phase keeps elements with equal settings from moving in step; at speed 2 it shifts
    // the wave by up to 2 radians.
    _timeOffset = engine::Random::Range(0.0f, 1.0f);
    stored_ = true;
}

void UIFloatingEffect::Update() {
    if (!stored_ || !_rectTransform) return;
    const float t = static_cast<float>(engine::Time::time);
    // Computed from the stored start and not from the current position, so no error builds up over
    // time.
    _rectTransform->SetAnchoredPosition(
        {_targetPos.x, _initialY + _amplitude * std::sin(_speed * (t + _timeOffset))});
}

ENGINE_REFLECT(UIFloatingEffect, "UIFloatingEffect") {
    type.Base<engine::Behaviour>();
    type.Field("_amplitude", &UIFloatingEffect::_amplitude);
    type.Field("_speed", &UIFloatingEffect::_speed);
}
