#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "libs/gestures/Gestures.h"

namespace Bakery {

// Turns finished swipes and per-frame finger motion into scene events. One `_threshold` serves
// both: a unit-vector component for swipes, pixels per frame for swiping.
class CookingSwipeSetup : public engine::Behaviour {
public:
    enum class SwipingDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    float _threshold = 0.5f;
    SwipingDirection _swipingDirection = SwipingDirection::Up;
    engine::Event<> SwipeUpEvent;
    engine::Event<> SwipeDownEvent;
    engine::Event<> SwipeRightEvent;
    engine::Event<> SwipeLeftEvent;
    engine::Event<> SwipingUpEvent;
    engine::Event<> SwipingDownEvent;
    engine::Event<> SwipingRightEvent;
    engine::Event<> SwipingLeftEvent;
    engine::Event<> NotSwipingEvent;

    void EnableSwipeInput();
    void DisableSwipeInput();
    // A destroyed tool stops listening, so the gestures library never calls it afterwards.
    void OnDestroy() override { DisableSwipeInput(); }

    void HandleTouchInput(const libs::gestures::Finger& finger);
    void HandleSwipingInput(const libs::gestures::Finger& finger);

private:
    int _swipeId = 0;
    int _updateId = 0;
};

}  // namespace Bakery
