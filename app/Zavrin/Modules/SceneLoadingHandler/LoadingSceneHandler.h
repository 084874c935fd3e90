#pragma once
#include <functional>
#include <map>
#include <string>
#include "app/Zavrin/ShellSibling.h"
#include "app/Zavrin/TouchBlockHandler.h"

#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingTransitionType.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
}

namespace Zavrin::Modules::SceneLoadingHandler {

// One curtain object per transition type (scene data), each with an animator that has the
// close and reveal states.
struct TransitionEntry {
    LoadingTransitionType type = LoadingTransitionType::DefaultTransition;
    engine::Ref<engine::GameObject> curtain;
};
using TransitionDictionary = std::vector<TransitionEntry>;

// The loading curtain: StartLoading blocks touch and closes the curtain of a type; StopLoading
// reveals it, frees touch and runs the end action.
class LoadingSceneHandler : public NEL::GameUtils::SingletonComponent<LoadingSceneHandler> {
public:
    TransitionDictionary transitionDictionary;
    std::string closeAnimLabel = "Close";
    std::string revealAnimLabel = "Reveal";

    void StartLoading(LoadingTransitionType loadingTransitionType);
    // The curtain keeps `endCallback` (may be empty) until the reveal ends and then runs it once;
    // if the curtain is destroyed first, the action is dropped unrun.
    void StopLoading(std::function<void()> endCallback);
    // Reveals the run's curtain with `endCallback` as its end action; in a run without a curtain,
    // frees touch and runs `endCallback` at once. Every "open the curtain, else free touch" goes here.
    static void RevealOrFreeTouch(std::function<void()> endCallback = nullptr);
    void StartLoadingByIndex(int type) { StartLoading(LoadingTransitionType(type)); }
    void StopLoadingNow() { StopLoading(nullptr); }

    engine::GameObject* currentCurtain() const { return _transitionObj.get(); }

private:
    ShellSibling<TouchBlockHandler> touchBlocker_;
    engine::Routine Reveal(std::function<void()> endCallback);
    engine::GameObject* CurtainFor(LoadingTransitionType type) const;

    engine::WaitForSeconds _halfSecondWait{0.5f};
    engine::Ref<engine::GameObject> _transitionObj;
    engine::Ref<engine::Animator> _transitionAnimator;
};

}  // namespace Zavrin::Modules::SceneLoadingHandler
