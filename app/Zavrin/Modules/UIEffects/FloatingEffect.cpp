/*
 * Moves an object up and down on a sine wave around the height it had in Awake. The base class
 * does the timing and the arithmetic, while the subclasses decide through ReadPosition and
 * WritePosition which coordinates are meant.
 */
#include "app/Zavrin/Modules/UIEffects/FloatingEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace NEL::GameUtils {

void FloatingEffect::Awake() {
    _targetPos = ReadPosition();
    _originalY = _targetPos.y;
}

void FloatingEffect::LateUpdate() {
    const float t = static_cast<float>(engine::Time::time);
    // Starts from the stored position, so a change other code makes to x or y is overwritten in
    // the next late step.
    engine::Vector3 position = _targetPos;
    // With the default amplitude 1, speed 1 and start time 0, the offset at time 0 is sin(1),
    // about 0.84, not 0.
    position.y = _originalY + amplitude * std::sin(startTime + amplitude + speed * t);
    WritePosition(position);
}

engine::Vector3 FloatingEffect2D::ReadPosition() {
    return transform().localPosition();
}
void FloatingEffect2D::WritePosition(const engine::Vector3& p) {
    transform().SetLocalPosition(p);
}

engine::Vector3 FloatingEffect3D::ReadPosition() {
    return transform().position();
}
void FloatingEffect3D::WritePosition(const engine::Vector3& p) {
    transform().SetPosition(p);
}

void FloatingEffectUI::Awake() {
    // This has to come before the base Awake, which calls ReadPosition and would otherwise record
    // zeros as the resting place.
    _rectTransform = GetComponent<engine::RectTransform>();
    FloatingEffect::Awake();
}

engine::Vector3 FloatingEffectUI::ReadPosition() {
    if (!_rectTransform) return {};
    const engine::Vector2 p = _rectTransform->anchoredPosition();
    // The anchored position has no z; the 0 is dropped again on writing.
    return {p.x, p.y, 0.0f};
}

void FloatingEffectUI::WritePosition(const engine::Vector3& p) {
    if (_rectTransform) _rectTransform->SetAnchoredPosition({p.x, p.y});
}

ENGINE_REFLECT(FloatingEffect, "NEL.GameUtils.FloatingEffect") {
    using T = FloatingEffect;
    type.Base<engine::Behaviour>();
    type.Field("amplitude", &T::amplitude);
    type.Field("speed", &T::speed);
    type.Field("startTime", &T::startTime);
}

ENGINE_REFLECT(FloatingEffect2D, "NEL.GameUtils.FloatingEffect2D") {
    type.Base<FloatingEffect>();
}
ENGINE_REFLECT(FloatingEffect3D, "NEL.GameUtils.FloatingEffect3D") {
    type.Base<FloatingEffect>();
}
ENGINE_REFLECT(FloatingEffectUI, "NEL.GameUtils.FloatingEffectUI") {
    type.Base<FloatingEffect>();
}

}  // namespace NEL::GameUtils
