/*
 * Listens to finger gestures while enabled and raises events from them: a reported swipe is sorted
 * by its overall direction, while each finger update is tested against the one configured
 * direction. The two subscription ids are the state shared by enabling and disabling, and zero
 * means not subscribed. Registering the members by name at the end makes them reachable through
 * reflection.
 */
#include "app/bakery/CookingSwipeSetup.h"

#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

using libs::gestures::Gestures;

void CookingSwipeSetup::EnableSwipeInput() {
    Gestures::EnsureDriver();
    // A nonzero id means the listener is already in place, so enabling twice does not make one
    // swipe raise its event twice.
    if (!_swipeId)
        _swipeId = Gestures::AddFingerSwipe([this](const libs::gestures::Finger& f) { HandleTouchInput(f); });
    if (!_updateId)
        _updateId =
            Gestures::AddFingerUpdate([this](const libs::gestures::Finger& f) { HandleSwipingInput(f); });
}

void CookingSwipeSetup::DisableSwipeInput() {
    if (_swipeId) Gestures::RemoveFingerSwipe(_swipeId);
    if (_updateId) Gestures::RemoveFingerUpdate(_updateId);
    // Zeroed ids let a later enable subscribe again and turn a second disable into a no-op.
    _swipeId = _updateId = 0;
}

void CookingSwipeSetup::HandleTouchInput(const libs::gestures::Finger& finger) {
    const engine::Vector2 delta = finger.lastScreenPosition - finger.startScreenPosition;
    const float length = delta.magnitude();
    // Dividing by the length makes the threshold judge direction, not distance; a move too short
    // to have a direction becomes zero instead of dividing by almost nothing.
    const engine::Vector2 v = length > 1e-5f ? delta * (1.0f / length) : engine::Vector2(0, 0);
    if (v.y > _threshold) {
        SwipeUpEvent.Invoke();
    } else if (v.y < -_threshold) {
        SwipeDownEvent.Invoke();
    }
    // Tested apart from the vertical pair, so a diagonal can raise two events: a move of (30, 40)
    // becomes (0.6, 0.8) and passes 0.5 on both axes.
    if (v.x > _threshold) {
        SwipeRightEvent.Invoke();
    } else if (v.x < -_threshold) {
        SwipeLeftEvent.Invoke();
    }
}

void CookingSwipeSetup::HandleSwipingInput(const libs::gestures::Finger& finger) {
    const engine::Vector2 d = finger.ScreenDelta();
    switch (_swipingDirection) {
        case SwipingDirection::Down:
            if (d.y < -_threshold) SwipingDownEvent.Invoke();
            break;
        case SwipingDirection::Left:
            if (d.x < -_threshold) SwipingLeftEvent.Invoke();
            break;
        case SwipingDirection::Right:
            if (d.x > _threshold) SwipingRightEvent.Invoke();
            break;
        default:
            if (d.y > _threshold) SwipingUpEvent.Invoke();
            break;
    }
    // Independent of the switch above: with a threshold of 0.5, a move of 0.3 raises neither a
    // swiping event nor this one.
    if (d.sqrMagnitude() < 1e-10f) NotSwipingEvent.Invoke();
}

ENGINE_REFLECT_ENUM(CookingSwipeSetup::SwipingDirection, "Bakery.CookingSwipeSetup.SwipingDirection",
                    {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}});

ENGINE_REFLECT(CookingSwipeSetup, "Bakery.CookingSwipeSetup") {
    using T = CookingSwipeSetup;
    type.Base<engine::Behaviour>();
    type.Field("_threshold", &T::_threshold);
    type.Field("_swipingDirection", &T::_swipingDirection);
    type.Field("SwipeUpEvent", &T::SwipeUpEvent);
    type.Field("SwipeDownEvent", &T::SwipeDownEvent);
    type.Field("SwipeRightEvent", &T::SwipeRightEvent);
    type.Field("SwipeLeftEvent", &T::SwipeLeftEvent);
    type.Field("SwipingUpEvent", &T::SwipingUpEvent);
    type.Field("SwipingDownEvent", &T::SwipingDownEvent);
    type.Field("SwipingRightEvent", &T::SwipingRightEvent);
    type.Field("SwipingLeftEvent", &T::SwipingLeftEvent);
    type.Field("NotSwipingEvent", &T::NotSwipingEvent);
    type.Method("EnableSwipeInput", &T::EnableSwipeInput);
    type.Method("DisableSwipeInput", &T::DisableSwipeInput);
}

}  // namespace Bakery
