/*
 * Turns a circular drag into movement along a spline and progress over time. OnPointerDown sets
 * the reference position, OnDrag takes the turning direction from it and advances the object and
 * _timeElapsed, Update shows that time on the progress animator, and OnPointerUp decides whether
 * the gesture is complete. The pointer handlers ignore input while _isMovable is false.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/MixingHandler.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/base/Time.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/spline/Spline.h"

namespace YolCore3d::Utils {

// Positive means clockwise with y pointing up: from (0, 1) to (1, 0) gives atan2(1, 0), which is
// 90 degrees. The factor converts radians to degrees.
float MixingHandler::SignedAngle(engine::Vector2 a, engine::Vector2 b) {
    return std::atan2(a.y * b.x - a.x * b.y, a.x * b.x + a.y * b.y) * 57.29578f;
}

void MixingHandler::Start() {
    if (!ProgressBar) return;
    ProgressBar->SetEnabled(true);
    // At speed 0 the animator does not advance by itself; Update sets its position instead.
    ProgressBar->speed = 0.0f;
}

void MixingHandler::Update() {
    if (!ProgressBar || !ProgressBar->isActiveAndEnabled()) return;
    // At or past completion the bar shows 1 / 1.2; a zero duration counts as done at once.
    const float shown = Duration > 0.0f ? _timeElapsed / (Duration * 1.2f) : 1.0f / 1.2f;
    if (!std::isfinite(shown)) return;
    const int state = ProgressBar->GetCurrentAnimatorStateInfo(0).shortNameHash;
    // Replays the current state at a chosen normalized time. With Duration 2 and 1 second stirred,
    // that is 1 / 2.4, about 0.42.
    ProgressBar->Play(state, 0, shown);
}

void MixingHandler::OnPointerDown(engine::PointerEventData& eventData) {
    if (!_isMovable) return;
    // Without this, the first drag would measure its angle from where the previous gesture ended.
    _lastPosition = eventData.position;
    PointerDownEvent.Invoke();
}

void MixingHandler::OnDrag(engine::PointerEventData& eventData) {
    if (!_isMovable) return;
    const engine::Vector2 centre{static_cast<float>(engine::Screen::width) / 2.0f,
                                 static_cast<float>(engine::Screen::height) / 2.0f};
    const engine::Vector2 a = eventData.position - centre;
    const engine::Vector2 b = _lastPosition - centre;
    const float angle = std::atan2(a.x * b.y - b.x * a.y, a.x * b.x + a.y * b.y) * 57.29578f;
    _lastPosition = eventData.position;
    const float before = _total;
    _total += angle;
    _direction = _total > before ? 1 : -1;

    // The angle supplies only the direction; the distance comes from frame time and Speed, so a
    // wider turn in one drag event does not move the object further.
    const float dt = static_cast<float>(engine::Time::deltaTime);
    _relativeDistance = std::fmod(_relativeDistance + dt * Speed * static_cast<float>(_direction), 1.0f);
    // fmod keeps the sign, so forward overflow wraps (1.03 becomes 0.03) while stepping back below
    // 0 resumes at 0.99.
    if (_relativeDistance < 0.0f) _relativeDistance = 0.99f;

    if (ObjectToMove && Spline) {
        ObjectToMove->SetPosition(Spline->GetPoint(_relativeDistance));
        const engine::Vector3 tangent = Spline->GetLocalTangent(_relativeDistance);
        // A zero tangent has no direction to look along, so the previous rotation is kept.
        if (tangent.magnitude() > 0.0f) ObjectToMove->SetRotation(engine::Quaternion::LookRotation(tangent));
    }
    // Stirring in either direction adds time.
    _timeElapsed += dt;
    if (_direction > 0)
        ClockWiseMoveEvent.Invoke();
    else
        AntiClockWiseMoveEvent.Invoke();
}

void MixingHandler::OnPointerUp(engine::PointerEventData&) {
    if (!_isMovable) return;
    PointerUpEvent.Invoke();
    if (_timeElapsed >= Duration) {
        CompleteEvent.Invoke();
        // Cleared after CompleteEvent, so later releases return early, and a listener that sets it
        // to true during the event is overruled.
        _isMovable = false;
    }
}

ENGINE_REFLECT(MixingHandler, "YolCore3d.Utils.MixingHandler") {
    using T = MixingHandler;
    type.Base<engine::Behaviour>();
    type.Field("ObjectToMove", &T::ObjectToMove);
    type.Field("Spline", &T::Spline);
    type.Field("Speed", &T::Speed);
    type.Field("Duration", &T::Duration);
    type.Field("IsMovable", &T::_isMovable);
    type.Field("ProgressBar", &T::ProgressBar);
    type.Field("PointerDownEvent", &T::PointerDownEvent);
    type.Field("ClockWiseMoveEvent", &T::ClockWiseMoveEvent);
    type.Field("AntiClockWiseMoveEvent", &T::AntiClockWiseMoveEvent);
    type.Field("PointerUpEvent", &T::PointerUpEvent);
    type.Field("CompleteEvent", &T::CompleteEvent);
    type.Method("SetIsMovable", &T::SetIsMovable);
}

}  // namespace YolCore3d::Utils
