#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}
namespace engine::tween {
class TweenAnimation;
}

namespace YolCore3d::Utils::TweenExtensions {

// Points an authored tween's end value at another object: the target's world position in the
// space of the parent of the animated object, plus _offset, on the chosen axes.
class TweenPositionProvider : public engine::Behaviour {
public:
    engine::Ref<engine::tween::TweenAnimation> _tweenAnimation;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Vector3 _offset{0.0f, 0.0f, 0.0f};
    bool _x = false;
    bool _y = false;
    bool _z = false;

    void FetchPosition();
};

}  // namespace YolCore3d::Utils::TweenExtensions
