/*
 * Plays the steps of handAnimations one at a time on a single hand. PlayNextTutorial clears the
 * hand's tweens, takes the step at counter and gives it to PlayTutorial, which either places the
 * hand once for a tap or starts the Drag routine. dragRoutine holds the loop in progress so that a
 * new step or HideTutorial can stop it. Awake has to run first, because it sets handTransform,
 * which the tap, the drag and the tween cleanup all work on.
 */
#include "app/YolBase/Core/Scripts/HandTutorial/HandTutorialHandler.h"

#include "engine/base/Error.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::Core::Hand_Tutorial::Scripts {

void HandTutorialHandler::Awake() {
    handTransform = engine::Ref<engine::Transform>(&transform());
    // Both child counts are tested before GetChild is called; without that two-level nesting,
    // handAnimator keeps whatever it already held.
    if (transform().childCount() > 0 && transform().GetChild(0).childCount() > 0)
        handAnimator = engine::Ref<engine::Animator>(
            transform().GetChild(0).GetChild(0).gameObject().GetComponent<engine::Animator>());
    counter = 0;
    // Comes after the animator lookup, since ShowHand switches the animator's object and does
    // nothing without one.
    ShowHand(false);
    if (auto* panel = touchPanel.get()) panel->SetActive(false);
}

void HandTutorialHandler::ShowHand(bool show) {
    if (auto* animator = handAnimator.get()) animator->gameObject().SetActive(show);
}

void HandTutorialHandler::KillHandTweens() {
    if (auto* hand = handTransform.get()) engine::tween::Kill(*hand, false);
}

void HandTutorialHandler::StopDrag() {
    if (dragRoutine.IsRunning()) StopRoutine(dragRoutine);
    dragRoutine = {};
}

void HandTutorialHandler::PlayTutorial(HandAnimation handAnimation) {
    ShowHand(true);
    // An older drag loop would move the hand away again on its next pass, so it ends before the
    // new step places anything.
    StopDrag();
    switch (handAnimation.handTutorialType) {
        case HandTutorialType::Tap:
            if (auto* from = handAnimation.fromPositionTransform.get()) TapAt(from->position());
            break;
        case HandTutorialType::Drag:
            // The coroutine takes its arguments by value, so the loop does not depend on the local
            // handAnimation, which is gone once this method returns.
            dragRoutine = StartRoutine(Drag(handAnimation.fromPositionTransform,
                                            handAnimation.toPositionTransform, handAnimation.duration));
            break;
        default:
            throw engine::Error("HandTutorialType out of range");
    }
}

void HandTutorialHandler::PlayNextTutorial() {
    // A move tween left over from a drag would keep pulling the hand away from the next step's
    // position.
    KillHandTweens();
    // With two hints, the first two calls play indexes 0 and 1; the third finds counter at 2 and
    // hides the hand.
    if (counter >= int(handAnimations.size())) {
        ShowHand(false);
        if (auto* panel = touchPanel.get()) panel->SetActive(false);
        return;
    }
    PlayTutorial(handAnimations[size_t(counter)]);
    ++counter;
}

void HandTutorialHandler::HideTutorial() {
    StopDrag();
    KillHandTweens();
    ShowHand(false);
    if (auto* panel = touchPanel.get()) panel->SetActive(false);
}

void HandTutorialHandler::TapAt(engine::Vector3 position) {
    if (auto* hand = handTransform.get()) hand->SetPosition(position);
    if (auto* animator = handAnimator.get()) animator->SetTrigger(TapTrigger);
}

engine::Routine HandTutorialHandler::Drag(engine::Ref<engine::Transform> fromTransform,
                                          engine::Ref<engine::Transform> toTransform, float duration) {
    while (true) {
        engine::Transform* hand = handTransform.get();
        if (!hand || !fromTransform || !toTransform) co_return;
        hand->SetPosition(fromTransform->position());
        if (auto* animator = handAnimator.get()) animator->SetTrigger(DownTrigger);
        co_await engine::WaitForSeconds(0.3f);
        // The objects may have been destroyed during the wait, so the references are tested again
        // before use.
        if (!handTransform || !toTransform) co_return;
        engine::tween::MoveTo(*handTransform, toTransform->position(), duration)
            .SetEase(engine::tween::Ease::InOutQuad);
        // Lasts as long as the move, then the hand rests for a second; with a duration of 1 a full
        // pass takes 0.3 + 1 + 1 = 2.3 s.
        co_await engine::WaitForSeconds(duration);
        co_await engine::WaitForSeconds(1.0f);
    }
}

// These numbers repeat the values of the enum, so the two must change together.
ENGINE_REFLECT_ENUM(HandTutorialType, "YolBase.Core.Hand_Tutorial.Scripts.HandTutorialType",
                    {{"Tap", 0}, {"Drag", 1}});

ENGINE_REFLECT(HandAnimation, "YolBase.Core.Hand_Tutorial.Scripts.HandAnimation") {
    using T = HandAnimation;
    type.Field("handTutorialType", &T::handTutorialType);
    type.Field("fromPositionTransform", &T::fromPositionTransform);
    type.Field("toPositionTransform", &T::toPositionTransform);
    type.Field("duration", &T::duration);
}

ENGINE_REFLECT(HandTutorialHandler, "YolBase.Core.Hand_Tutorial.Scripts.HandTutorialHandler") {
    using T = HandTutorialHandler;
    type.Base<engine::Behaviour>();
    type.Field("handTransform", &T::handTransform);
    type.Field("handAnimator", &T::handAnimator);
    type.Field("handAnimations", &T::handAnimations);
    type.Field("counter", &T::counter);
    type.Field("touchPanel", &T::touchPanel);
    type.Method("PlayNextTutorial", &T::PlayNextTutorial);
    type.Method("HideTutorial", &T::HideTutorial);
}

}  // namespace YolBase::Core::Hand_Tutorial::Scripts
