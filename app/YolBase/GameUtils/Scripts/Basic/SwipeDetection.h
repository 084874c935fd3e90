#pragma once
#include "app/YolBase/GameUtils/Scripts/Basic/Direction.h"
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/math/Vector2.h"

namespace YolBase::GameUtils::Scripts::Basic {

// Four-way swipes of the primary pointer: from press to release the pointer must travel more
// than MinDistanceForSwipe pixels over more than MinDurationForSwipe seconds of game time. The
// larger axis wins; a tie counts as vertical.
class SwipeDetection : public engine::Behaviour {
public:
    static constexpr float MinDistanceForSwipe = 1.0f;
    static constexpr float MinDurationForSwipe = 0.1f;

    engine::Event<> upSwipeEvent;
    engine::Event<> downSwipeEvent;
    engine::Event<> leftSwipeEvent;
    engine::Event<> rightSwipeEvent;

    void Update() override;

    // The direction of a press-to-release movement in screen pixels.
    static Direction Classify(engine::Vector2 delta);

private:
    void Detect();

    engine::Vector2 _fingerDownPosition;
    engine::Vector2 _fingerUpPosition;
    float _fingerDownTime = 0.0f;
};

}  // namespace YolBase::GameUtils::Scripts::Basic
