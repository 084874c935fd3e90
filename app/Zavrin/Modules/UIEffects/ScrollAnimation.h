#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
namespace tween {
class TweenAnimation;
}
}  // namespace engine

// Plays a scroll hint once per run, on the first screen that shows one (the hub remembers it).
class ScrollAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::tween::TweenAnimation> hintTween;

    void Start() override;
};
