#pragma once
#include <string>

#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace Bakery {

// One drag task of a cooking step: the child drags one item onto one target. A correct drop
// glides the item into its pose and plays the task's animator state; a wrong drop sends it home
// and lets the animation run again. The animator is frozen while the item is held.
class CookingDragSetup : public engine::Behaviour {
public:
    using ResetKind = YolBase::GameUtils::Scripts::Basic::Draggable::ObjectResetType;

    engine::Ref<engine::Animator> Animator;
    std::string Tag;
    engine::Ref<engine::Transform> DraggableTransform;
    engine::Vector3 LocalPosition;
    engine::Vector3 LocalEulerAngles;
    engine::Vector3 LocalScale{1.0f, 1.0f, 1.0f};
    ResetKind ResetType = ResetKind::ShakeAndResetPosition;
    bool DisableDraggableOnComplete = false;
    engine::Ref<engine::Transform> ContainerTransform;
    bool DisableContainerOnComplete = false;
    std::string AnimationStateName;
    engine::Ref<engine::AudioClip> PointerDownClip;
    engine::Ref<engine::AudioClip> PointerUpClip;
    engine::Ref<engine::AudioClip> CorrectFeedbackClip;
    engine::Ref<engine::AudioClip> IncorrectFeedbackClip;
    engine::Event<> PointerDownEvent;
    engine::Event<> PointerUpEvent;
    engine::Event<> CorrectDragEvent;
    engine::Event<> IncorrectDragEvent;
    engine::Event<> AfterResetEvent;
    engine::Event<> BeforeAnimationEvent;
    engine::Event<> AfterAnimationEvent;
    int _stateHash = 0;

    // Arms the task: both partners start from their defaults, so earlier listeners are gone.
    void Initialize();

    // Seconds from a wrong drop until the animation runs again: the item is home by then.
    static float ResumeDelay(ResetKind resetType);
    // The glide into place runs at 10 local units per second in the x-y plane.
    static float MoveDuration(engine::Vector3 from, engine::Vector3 to);

private:
    engine::Routine DraggableSetup();
    engine::Routine ContainerSetup();
    engine::Routine PauseAnimation();
    engine::Routine PlayAnimationRoutine();
    void MoveRotateAndScale();
    static void Play(const engine::Ref<engine::AudioClip>& clip);
};

}  // namespace Bakery
