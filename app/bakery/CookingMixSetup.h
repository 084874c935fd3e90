#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"

namespace Bakery {

// A mixing step: the mixing state advances only while the finger pressed on the tool keeps
// moving; past 80 % it completes and the rest of the clip plays by itself.
class CookingMixSetup : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _toolTransform;
    engine::Ref<engine::Animator> _animator;
    std::string _animationName;
    engine::Event<> OnPointerDownEvent;
    engine::Event<> OnPointerUpEvent;
    engine::Event<> OnCompleteEvent;
    bool _animationPlayed = false;
    bool _onCompleteInvoked = false;
    bool _pointerDownOnObject = false;
    int _animationStateHash = 0;

    void Start() override;
    void Update() override;
    // Arms the tool: collider and pointer trigger on it, press and release entries added.
    void Initialize();
};

}  // namespace Bakery
