/*
 * Builds one drag task at run time. Initialize hashes the state name and starts two independent
 * routines, one preparing the dragged item and one the target, and both are given the same Tag.
 * From then on the item's listeners drive the flow: a press freezes the animator, a wrong drop
 * re-enables it after ResumeDelay, and a correct drop runs MoveRotateAndScale, whose completion
 * starts PlayAnimationRoutine. The public events are raised along the way, so a scene can hook
 * into each stage.
 */
#include "app/bakery/CookingDragSetup.h"

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace Bakery {

namespace tw = engine::tween;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;

namespace {
// Looks for any Collider2D, so an object with another collider shape keeps it and a box is added
// only when there is none.
void EnsureCollider(engine::GameObject& object) {
    if (!object.GetComponent<engine::Collider2D>()) object.AddComponent<engine::BoxCollider2D>();
}
}  // namespace

// None, like a value outside the list, leaves the switch and gives 0.
float CookingDragSetup::ResumeDelay(ResetKind resetType) {
    switch (resetType) {
        case ResetKind::ResetPosition:
            return 0.5f;
        case ResetKind::ShakeAndResetPosition:
            return 1.0f;
        case ResetKind::None:
            break;
    }
    return 0.0f;
}

// The z difference is left out: from (0, 0, 5) to (3, 4, 0) the distance is 5, so the glide takes
// 0.5 s. Equal x and y give 0 even if z differs.
float CookingDragSetup::MoveDuration(engine::Vector3 from, engine::Vector3 to) {
    return engine::Vector2::Distance({from.x, from.y}, {to.x, to.y}) / 10.0f;
}

// An empty clip slot or an absent audio handler makes this a no-op, so the listeners call it
// without checks of their own.
void CookingDragSetup::Play(const engine::Ref<engine::AudioClip>& clip) {
    if (!clip) return;
    if (auto* audio = Zavrin::Modules::AudioHandler::AudioHandler::Instance()) audio->PlaySound(clip.get());
}

// The hash is stored first because PlayAnimationRoutine plays and compares it; a later change of
// AnimationStateName counts only after another Initialize.
void CookingDragSetup::Initialize() {
    _stateHash = engine::Animator::StringToHash(AnimationStateName);
    StartRoutine(DraggableSetup());
    StartRoutine(ContainerSetup());
}

// Reuses the item's Draggable or adds one, then waits frame by frame until it reports its
// interaction collider. The reference is tested again after each wait because the item may be
// destroyed in between.
engine::Routine CookingDragSetup::DraggableSetup() {
    if (!DraggableTransform) co_return;
    engine::GameObject& object = DraggableTransform->gameObject();
    EnsureCollider(object);
    engine::Ref<Draggable> draggable(object.GetComponent<Draggable>());
    if (draggable) {
        // The reset has to come before the settings and listeners below, since it would wipe them.
        draggable->ResetComponent();
    } else {
        draggable = engine::Ref<Draggable>(&object.AddComponent<Draggable>());
    }
    while (draggable && !draggable->GetInteractionCollider()) co_await engine::NextFrame;
    if (!draggable) co_return;
    draggable->SetColliderActive(true);
    draggable->tagToCompare = Tag;
    draggable->isDraggable = true;
    draggable->onIncorrectHandle = ResetType;

    draggable->onPointerDownEvent.AddListener(*this, [this] {
        Play(PointerDownClip);
        PointerDownEvent.Invoke();
        StartRoutine(PauseAnimation());
    });
    // A release alone does not restart the animator; that is left to the correct and incorrect
    // listeners.
    draggable->onPointerUpEvent.AddListener(*this, [this] {
        Play(PointerUpClip);
        PointerUpEvent.Invoke();
    });
    // The optional lock is applied before the glide starts, so a finished item cannot be picked up
    // again on its way into place.
    draggable->onCorrectHandledEvent.AddListener(*this, [this, draggable] {
        Play(CorrectFeedbackClip);
        CorrectDragEvent.Invoke();
        if (DisableDraggableOnComplete && draggable) {
            draggable->isDraggable = false;
            draggable->SetColliderActive(false);
        }
        MoveRotateAndScale();
    });
    draggable->onIncorrectHandledEvent.AddListener(*this, [this] {
        Play(IncorrectFeedbackClip);
        IncorrectDragEvent.Invoke();
        engine::Log::Info("Reset");
        // ResetType is read at the moment of the drop. With ShakeAndResetPosition the animator
        // returns after 1 s; AfterResetEvent follows even when no Animator is set.
        Library::Extensions::ComponentExtensions::Invoke(
            *this,
            [this] {
                if (Animator) Animator->SetEnabled(true);
                AfterResetEvent.Invoke();
            },
            ResumeDelay(ResetType));
    });
}

// Follows the same steps as DraggableSetup for the target. A missing target ends only this
// routine, and the item is still set up.
engine::Routine CookingDragSetup::ContainerSetup() {
    if (!ContainerTransform) co_return;
    engine::GameObject& object = ContainerTransform->gameObject();
    EnsureCollider(object);
    engine::Ref<Container> container(object.GetComponent<Container>());
    if (container) {
        container->ResetComponent();
    } else {
        container = engine::Ref<Container>(&object.AddComponent<Container>());
    }
    while (container && !container->GetInteractionCollider()) co_await engine::NextFrame;
    if (!container) co_return;
    container->SetColliderActive(true);
    container->tagToCompare = Tag;
    container->acceptObjects = true;
    // The handled transform is not needed, as the target closes after whichever item it takes.
    // DisableContainerOnComplete is read here, so a change made after Initialize still counts.
    container->onHandleInteraction.AddListener(*this, [this, container](engine::Transform*) {
        if (!DisableContainerOnComplete || !container) return;
        container->acceptObjects = false;
        container->SetColliderActive(false);
    });
}

// Rewinds the current state of layer 0 to its start and lets one frame pass, so that the first
// pose is applied before the animator is switched off.
engine::Routine CookingDragSetup::PauseAnimation() {
    if (!Animator) co_return;
    Animator->Play(Animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, 0.0f);
    co_await engine::NextFrame;
    if (Animator) Animator->SetEnabled(false);
}

// Distance alone sets the duration, and rotation and scale share it so that all three end
// together.
void CookingDragSetup::MoveRotateAndScale() {
    if (!DraggableTransform) return;
    engine::Transform& item = *DraggableTransform;
    const float duration = MoveDuration(item.localPosition(), LocalPosition);
    tw::Sequence sequence = tw::NewSequence();
    // Held while the tweens are joined; Play below starts them as one.
    sequence.Pause();
    sequence.Join(tw::LocalMoveTo(item, LocalPosition, duration));
    sequence.Join(tw::LocalRotateTo(item, LocalEulerAngles, duration, tw::RotateMode::Fast));
    sequence.Join(tw::ScaleTo(item, LocalScale, duration));
    // The sorting layer changes only on arrival, so the item keeps its dragging layer during the
    // glide. A missing SpriteRendererGroup skips just that step.
    sequence.OnComplete([this] {
        if (!DraggableTransform) return;
        if (auto* group = DraggableTransform->gameObject()
                              .GetComponent<YolBase::GameUtils::Scripts::SpriteRendererGroup>())
            group->SetSortingLayer("Default");
        StartRoutine(PlayAnimationRoutine());
    });
    // The completion callback holds a plain this pointer, so the sequence is tied to this
    // component's lifetime.
    sequence.SetLink(*this);
    sequence.Play();
}

// BeforeAnimationEvent is raised even without an Animator, but AfterAnimationEvent then is not.
// The animator must be enabled before Play because PauseAnimation left it off.
engine::Routine CookingDragSetup::PlayAnimationRoutine() {
    BeforeAnimationEvent.Invoke();
    if (!Animator) co_return;
    Animator->SetEnabled(true);
    Animator->Play(_stateHash);
    // The new state is not reported at once, and reading the length too early would give the
    // previous state's. AnimationStateName must therefore name a state of layer 0.
    while (Animator && Animator->GetCurrentAnimatorStateInfo(0).shortNameHash != _stateHash)
        co_await engine::NextFrame;
    if (!Animator) co_return;
    // Length is in seconds: for a 2 s state AfterAnimationEvent comes about 2 s from here.
    co_await engine::WaitForSeconds(Animator->GetCurrentAnimatorStateInfo(0).length);
    AfterAnimationEvent.Invoke();
}

// _stateHash is left out because Initialize derives it from AnimationStateName.
ENGINE_REFLECT(CookingDragSetup, "Bakery.CookingDragSetup") {
    using T = CookingDragSetup;
    type.Base<engine::Behaviour>();
    type.Field("Animator", &T::Animator);
    type.Field("Tag", &T::Tag);
    type.Field("DraggableTransform", &T::DraggableTransform);
    type.Field("LocalPosition", &T::LocalPosition);
    type.Field("LocalEulerAngles", &T::LocalEulerAngles);
    type.Field("LocalScale", &T::LocalScale);
    type.Field("ResetType", &T::ResetType);
    type.Field("DisableDraggableOnComplete", &T::DisableDraggableOnComplete);
    type.Field("ContainerTransform", &T::ContainerTransform);
    type.Field("DisableContainerOnComplete", &T::DisableContainerOnComplete);
    type.Field("AnimationStateName", &T::AnimationStateName);
    type.Field("PointerDownClip", &T::PointerDownClip);
    type.Field("PointerUpClip", &T::PointerUpClip);
    type.Field("CorrectFeedbackClip", &T::CorrectFeedbackClip);
    type.Field("IncorrectFeedbackClip", &T::IncorrectFeedbackClip);
    type.Field("PointerDownEvent", &T::PointerDownEvent);
    type.Field("PointerUpEvent", &T::PointerUpEvent);
    type.Field("CorrectDragEvent", &T::CorrectDragEvent);
    type.Field("IncorrectDragEvent", &T::IncorrectDragEvent);
    type.Field("AfterResetEvent", &T::AfterResetEvent);
    type.Field("BeforeAnimationEvent", &T::BeforeAnimationEvent);
    type.Field("AfterAnimationEvent", &T::AfterAnimationEvent);
    type.Method("Initialize", &T::Initialize);
}

}  // namespace Bakery
