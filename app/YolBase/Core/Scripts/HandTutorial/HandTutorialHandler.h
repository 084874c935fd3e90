#pragma once
#include <string>
#include <vector>

#include "app/YolBase/Core/Scripts/HandTutorial/HandAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace YolBase::Core::Hand_Tutorial::Scripts {

// A pointing hand that shows tap and drag hints, one step at a time. The visible hand is the
// object of the animator on the first child of the first child; this component moves its own
// transform. touchPanel is only ever hidden here.
class HandTutorialHandler : public engine::Behaviour {
public:
    static inline const std::string TapTrigger = "TAP";
    static inline const std::string DownTrigger = "DOWN";

    engine::Ref<engine::Transform> handTransform;
    engine::Ref<engine::Animator> handAnimator;
    std::vector<HandAnimation> handAnimations;
    // Index of the next hint of handAnimations.
    int counter = 0;
    engine::Ref<engine::GameObject> touchPanel;

    void Awake() override;

    // Shows the hand and plays one step; a running drag loop stops first (its move tween, if
    // one is under way, runs on).
    void PlayTutorial(HandAnimation handAnimation);
    // The next step of handAnimations; after the last one it hides the hand, on every call.
    void PlayNextTutorial();
    void HideTutorial();
    // World position; fires "TAP".
    void TapAt(engine::Vector3 position);
    // The endless drag loop; both transforms are read on every pass.
    engine::Routine Drag(engine::Ref<engine::Transform> fromTransform,
                         engine::Ref<engine::Transform> toTransform, float duration);

    bool isDragging() const { return dragRoutine.IsRunning(); }

private:
    void ShowHand(bool show);
    void KillHandTweens();
    void StopDrag();

    engine::RoutineHandle dragRoutine;
};

}  // namespace YolBase::Core::Hand_Tutorial::Scripts
