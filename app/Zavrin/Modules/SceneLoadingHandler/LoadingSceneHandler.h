#pragma once
#include <map>
#include <string>

#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingTransitionType.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/event/Event.h"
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
// reveals it, frees touch and raises the end event.
class LoadingSceneHandler : public NEL::GameUtils::SingletonComponent<LoadingSceneHandler> {
public:
    TransitionDictionary transitionDictionary;
    std::string closeAnimLabel = "Close";
    std::string revealAnimLabel = "Reveal";

    void StartLoading(LoadingTransitionType loadingTransitionType);
    // `endCallback` may be null; it must outlive the reveal (events on persistent objects do).
    void StopLoading(engine::Event<>* endCallback);
    void StartLoadingByIndex(int type) { StartLoading(LoadingTransitionType(type)); }
    void StopLoadingNow() { StopLoading(nullptr); }

    engine::GameObject* currentCurtain() const { return _transitionObj.get(); }

private:
    engine::Routine Reveal(engine::Event<>* endCallback);
    engine::GameObject* CurtainFor(LoadingTransitionType type) const;

    engine::WaitForSeconds _halfSecondWait{0.5f};
    engine::Ref<engine::GameObject> _transitionObj;
    engine::Ref<engine::Animator> _transitionAnimator;
};

}  // namespace Zavrin::Modules::SceneLoadingHandler
