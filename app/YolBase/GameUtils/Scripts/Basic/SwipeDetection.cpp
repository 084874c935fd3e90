/*
 * Turns a press and release of mouse button 0 into one of four swipe events. Update stores where
 * and when the press began and, on release, the end point; Detect then drops movements that are
 * too short or too quick and asks Classify for the direction.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/SwipeDetection.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic {

void SwipeDetection::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 at = engine::Input::mousePosition();
        _fingerDownPosition = {at.x, at.y};
        _fingerDownTime = engine::Time::time;
    }
    // Checked after the press, so a press and release in the same frame measure zero duration and
    // are rejected.
    if (engine::Input::GetMouseButtonUp(0)) {
        const engine::Vector3 at = engine::Input::mousePosition();
        _fingerUpPosition = {at.x, at.y};
        Detect();
    }
}

// The sign of the larger axis decides: (30, -40) is Down, because 40 exceeds 30 and y is negative.
// A zero movement would give Down, but Detect returns before asking.
Direction SwipeDetection::Classify(engine::Vector2 delta) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) return delta.x > 0 ? Direction::Right : Direction::Left;
    return delta.y > 0 ? Direction::Up : Direction::Down;
}

void SwipeDetection::Detect() {
    const engine::Vector2 delta = _fingerUpPosition - _fingerDownPosition;
    // Both limits must be exceeded, not just met. A movement of (3, 4) is 5 pixels long, so after
    // 0.25 s it raises the up event; after 0.05 s it raises nothing.
    if (delta.magnitude() <= MinDistanceForSwipe ||
        engine::Time::time - _fingerDownTime <= MinDurationForSwipe)
        return;
    switch (Classify(delta)) {
        case Direction::Up:
            upSwipeEvent.Invoke();
            break;
        case Direction::Down:
            downSwipeEvent.Invoke();
            break;
        case Direction::Left:
            leftSwipeEvent.Invoke();
            break;
        case Direction::Right:
            rightSwipeEvent.Invoke();
            break;
    }
}

ENGINE_REFLECT_ENUM(Direction, "YolBase.GameUtils.Scripts.Basic.Direction",
                    {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}});

ENGINE_REFLECT(SwipeDetection, "YolBase.GameUtils.Scripts.Basic.SwipeDetection") {
    using T = SwipeDetection;
    type.Base<engine::Behaviour>();
    type.Field("upSwipeEvent", &T::upSwipeEvent);
    type.Field("downSwipeEvent", &T::downSwipeEvent);
    type.Field("leftSwipeEvent", &T::leftSwipeEvent);
    type.Field("rightSwipeEvent", &T::rightSwipeEvent);
}

}  // namespace YolBase::GameUtils::Scripts::Basic
