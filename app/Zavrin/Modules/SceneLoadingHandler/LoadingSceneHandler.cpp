/*
 * Runs the loading curtain from close to reveal. StartLoading blocks touch, picks the curtain for
 * a type and plays its close animation; StopLoading starts a routine that waits for the shared
 * load-animation flag, plays the reveal and then frees touch. The current curtain and its animator
 * are kept between the two calls, and an active curtain means a transition is still under way.
 */
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"

#include "app/Zavrin/SceneTransitionEventHandler.h"
#include "app/Zavrin/TouchBlockHandler.h"
#include "app/extensions/ObjectExtensions.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::SceneLoadingHandler {

engine::GameObject* LoadingSceneHandler::CurtainFor(LoadingTransitionType type) const {
    // The first entry of a type wins. A type that is not listed and an entry with an empty curtain
    // both give null.
    for (auto& entry : transitionDictionary) {
        if (entry.type == type) return entry.curtain.get();
    }
    return nullptr;
}

void LoadingSceneHandler::StartLoading(LoadingTransitionType loadingTransitionType) {
    // Touch is blocked before the early returns, so it stays blocked for a running curtain or an
    // unknown type until a reveal frees it.
    if (TouchBlockHandler* blocker = touchBlocker_.Find(this)) blocker->BlockTouch(true);
    // A curtain that is closing, closed or revealing keeps its course, whatever the type.
    if (_transitionObj && _transitionObj->activeSelf()) return;
    engine::GameObject* curtain = CurtainFor(loadingTransitionType);
    if (!curtain) {
        Library::Extensions::ObjectExtensions::LogInEditor(*this, "Invalid Transition Type");
        // Forgetting the previous curtain keeps a later Reveal from playing its animation again.
        _transitionObj.Reset();
        _transitionAnimator.Reset();
        return;
    }
    _transitionObj = curtain;
    curtain->SetActive(true);
    _transitionAnimator = curtain->GetComponentInChildren<engine::Animator>();
    if (_transitionAnimator) _transitionAnimator->Play(closeAnimLabel, -1, 0.0f);
}

void LoadingSceneHandler::StopLoading(std::function<void()> endCallback) {
    // The action is moved into the routine's own parameter, so it outlives this call.
    StartRoutine(Reveal(std::move(endCallback)));
}

void LoadingSceneHandler::RevealOrFreeTouch(std::function<void()> endCallback) {
    if (LoadingSceneHandler* curtain = Instance()) {
        curtain->StopLoading(std::move(endCallback));
        return;
    }
    if (auto* blocker = engine::Object::FindObjectOfType<TouchBlockHandler>(true)) blocker->BlockTouch(false);
    // Without a curtain the action runs inside this call, not later, so callers must be ready for
    // both timings.
    if (endCallback) endCallback();
}

engine::Routine LoadingSceneHandler::Reveal(std::function<void()> endCallback) {
    bool closing = _transitionObj && _transitionObj->activeSelf();
    if (!closing && !SceneTransitionEventHandler::IsLoadAnimationComplete) {
        // Nothing is closing, so no close animation will ever end: waiting would hang forever.
        engine::Log::Info("Loading curtain: no curtain is closing; revealing without waiting for one.");
    } else {
        co_await engine::WaitUntil([] { return SceneTransitionEventHandler::IsLoadAnimationComplete; });
    }
    if (_transitionAnimator) _transitionAnimator->Play(revealAnimLabel, -1, 0.0f);
    co_await _halfSecondWait;
    // Touch is free again before the end action runs, so a block set by that action stays in
    // force.
    if (TouchBlockHandler* blocker = touchBlocker_.Find(this)) blocker->BlockTouch(false);
    if (endCallback) endCallback();
    // The curtain is switched off last. During the end action it is still active, and StartLoading
    // called from there would begin no new close.
    if (_transitionObj) _transitionObj->SetActive(false);
}

ENGINE_REFLECT(TransitionEntry, "Zavrin.Modules.SceneLoadingHandler.TransitionEntry") {
    type.Field("type", &TransitionEntry::type);
    type.Field("curtain", &TransitionEntry::curtain);
}

ENGINE_REFLECT_ENUM(LoadingTransitionType, "Zavrin.Modules.SceneLoadingHandler.LoadingTransitionType",
                    {{"DefaultTransition", 0},
                     {"FadeTransition", 1},
                     {"CustomTransition1", 2},
                     {"CustomTransition2", 3},
                     {"CustomTransition3", 4},
                     {"CustomTransition4", 5},
                     {"CustomTransition5", 6}});

ENGINE_REFLECT(LoadingSceneHandler, "Zavrin.Modules.SceneLoadingHandler.LoadingSceneHandler") {
    type.Base<engine::Behaviour>();
    type.Field("transitionDictionary", &LoadingSceneHandler::transitionDictionary);
    type.Field("closeAnimLabel", &LoadingSceneHandler::closeAnimLabel);
    type.Field("revealAnimLabel", &LoadingSceneHandler::revealAnimLabel);
    // Calls by name reach the overload that takes an int, so 1 selects FadeTransition. A number
    // outside the enum finds no curtain and ends in the invalid-type branch.
    type.Method("StartLoading", &LoadingSceneHandler::StartLoadingByIndex);
    type.Method("StopLoading", &LoadingSceneHandler::StopLoadingNow);
}

}  // namespace Zavrin::Modules::SceneLoadingHandler
