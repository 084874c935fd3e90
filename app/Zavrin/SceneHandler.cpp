/*
 * Runs scene changes as routines, so that the curtain, the caller's work and the load follow each
 * other over several frames. SwitchScene and SwitchSceneAndWait both start LoadScene and differ in
 * whether it reveals the new scene itself or leaves that to a later RevealScene call. OpenScene is
 * a separate routine that plays the reveal animation and gives touch back.
 */
#include "app/Zavrin/SceneHandler.h"

#include "app/Zavrin/Log.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/SceneTransitionEventHandler.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"

using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;
using Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType;

namespace Zavrin {

void SceneHandler::SwitchScene(int sceneNo, std::function<void()> behindLoading,
                               std::function<void()> afterReveal) {
    StartRoutine(LoadScene(sceneNo, true, true, std::move(behindLoading), std::move(afterReveal)));
}

void SceneHandler::SwitchSceneAndWait(int sceneNo, bool showLoading, std::function<void()> behindLoading,
                                      std::function<void()> afterReveal) {
    StartRoutine(LoadScene(sceneNo, showLoading, false, std::move(behindLoading), std::move(afterReveal)));
}

void SceneHandler::RevealScene(std::function<void()> afterReveal) {
    LoadingSceneHandler::RevealOrFreeTouch(std::move(afterReveal));
}

// The callbacks are taken by value so that they live in the coroutine's frame; references could
// dangle after the first wait.
engine::Routine SceneHandler::LoadScene(int sceneNo, bool showLoading, bool autoReveal,
                                        std::function<void()> behindLoading,
                                        std::function<void()> afterReveal) {
    if (showLoading) {
        if (LoadingSceneHandler* curtain = LoadingSceneHandler::Instance()) {
            curtain->StartLoading(LoadingTransitionType::DefaultTransition);
        }
    }
    // Both half-second waits also apply when no curtain is shown, so a load starts about one
    // second after the request.
    co_await engine::WaitForSeconds(0.5f);
    // Runs while the old scene is still loaded, half a second before its replacement is requested.
    if (behindLoading) behindLoading();
    co_await engine::WaitForSeconds(0.5f);
    auto operation = engine::SceneManager::LoadSceneAsync(sceneNo);
    co_await operation;
    // Success is judged by the active scene: if 3 was asked for and 1 is still active, the load
    // failed.
    if (engine::SceneManager::GetActiveScene().buildIndex() != sceneNo) {
        // The load failed and the current scene stays: still reveal, or touch would stay blocked.
        ::Log::PrintError("Scene " + std::to_string(sceneNo) + " could not be loaded.");
        RevealScene(nullptr);
        co_return;
    }
    ::Log::Print("Scene Loaded.");
    // With autoReveal false the routine ends here and the scene stays covered until RevealScene is
    // called.
    if (autoReveal) RevealScene(std::move(afterReveal));
}

engine::Routine SceneHandler::OpenScene(SceneEvent sceneEvent) {
    // Holds back until the load animation reports its end, so the reveal does not start over it.
    co_await engine::WaitUntil([] { return SceneTransitionEventHandler::IsLoadAnimationComplete; });
    if (transitionAnimator) transitionAnimator->Play(revealAnimLabel, -1, 0.0f);
    if (sceneEvent.OnStart) sceneEvent.OnStart();
    co_await engine::WaitForSeconds(0.5f);
    // Touch is given back before OnEnd, so a block set inside OnEnd stays in force.
    if (TouchBlockHandler* blocker = touchBlocker_.Find(this)) blocker->BlockTouch(false);
    if (sceneEvent.OnEnd) sceneEvent.OnEnd();
}

ENGINE_REFLECT(SceneHandler, "Zavrin.SceneHandler") {
    type.Base<engine::Behaviour>();
    type.Field("transitionObj", &SceneHandler::transitionObj);
    type.Field("transitionAnimator", &SceneHandler::transitionAnimator);
    type.Field("closeAnimLabel", &SceneHandler::closeAnimLabel);
    type.Field("revealAnimLabel", &SceneHandler::revealAnimLabel);
}

}  // namespace Zavrin
