/*
 * Replays the hint tween at start unless the hub's flag says it has been played; with no hub there
 * is no flag, so it plays each time.
 */
#include "app/Zavrin/Modules/UIEffects/ScrollAnimation.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

void ScrollAnimation::Start() {
    auto* hub = PluginManager::Instance();
    if (hub && hub->IsScrollAnimationPlayed) return;
    if (hintTween) hintTween->RecreateTweenAndPlay();
    if (hub) hub->IsScrollAnimationPlayed = true;
}

ENGINE_REFLECT(ScrollAnimation, "ScrollAnimation") {
    type.Base<engine::Behaviour>();
    type.Field("hintTween", &ScrollAnimation::hintTween);
}
