#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::tween {
class TweenAnimation;
}

namespace YolCore3d::Utils::TweenExtensions {

// Keeps an authored tween from running: while disabled every tween the animation builds is
// killed at once (without completing).
class TweenDisabler : public engine::Behaviour {
public:
    engine::Ref<engine::tween::TweenAnimation> _tweenAnimation;

    void DisableTween();
    void ReEnableTween();
    // Kills the animation's current tween now, without completing it.
    void DestroyTween();

private:
    int listener_ = -1;
};

}  // namespace YolCore3d::Utils::TweenExtensions
