/*
 * Suppresses a TweenAnimation by killing its tween whenever it announces a new one. DisableTween
 * subscribes to that announcement and ReEnableTween unsubscribes, with listener_ holding the
 * subscription between them; DestroyTween kills directly and leaves the subscription alone.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/TweenExtensions/TweenDisabler.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace YolCore3d::Utils::TweenExtensions {

void TweenDisabler::DisableTween() {
    engine::tween::TweenAnimation* animation = _tweenAnimation.get();
    // A non-negative listener_ means already subscribed, so repeated calls add no second listener
    // that ReEnableTween could not remove.
    if (!animation || listener_ >= 0) return;
    animation->hasOnTweenCreated = true;
    // Holds the animation only, so it stays safe whichever of the two dies first.
    engine::Ref<engine::tween::TweenAnimation> target(animation);
    listener_ = animation->onTweenCreated.AddListener([target] {
        if (target) target->KillTween();
    });
}

void TweenDisabler::ReEnableTween() {
    engine::tween::TweenAnimation* animation = _tweenAnimation.get();
    if (!animation) return;
    animation->hasOnTweenCreated = false;
    if (listener_ >= 0) animation->onTweenCreated.RemoveListener(listener_);
    // Marks the subscription as gone, so that DisableTween can subscribe again.
    listener_ = -1;
}

void TweenDisabler::DestroyTween() {
    if (_tweenAnimation) _tweenAnimation->KillTween();
}

ENGINE_REFLECT(TweenDisabler, "YolCore3d.Utils.TweenExtensions.TweenDisabler") {
    using T = TweenDisabler;
    type.Base<engine::Behaviour>();
    type.Field("_tweenAnimation", &T::_tweenAnimation);
    type.Method("DisableTween", &T::DisableTween);
    type.Method("ReEnableTween", &T::ReEnableTween);
    type.Method("DestroyTween", &T::DestroyTween);
}

}  // namespace YolCore3d::Utils::TweenExtensions
