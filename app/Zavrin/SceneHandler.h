#pragma once
#include <functional>
#include <string>
#include "app/Zavrin/ShellSibling.h"
#include "app/Zavrin/TouchBlockHandler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
}

namespace Zavrin {

// Runs the scene-load routine on the hub (so it survives the scene change): close the curtain,
// run an action behind it, load, reveal.
class SceneHandler : public engine::Behaviour {
public:
    struct SceneEvent {
        std::function<void()> OnStart;
        std::function<void()> OnEnd;
    };

    // Used only by the older OpenScene reveal.
    engine::Ref<engine::GameObject> transitionObj;
    engine::Ref<engine::Animator> transitionAnimator;
    std::string closeAnimLabel;
    std::string revealAnimLabel;

    void SwitchScene(int sceneNo, std::function<void()> behindLoading, std::function<void()> afterReveal);
    // No automatic reveal: the new scene calls RevealScene when its content is ready. With
    // showLoading false no curtain closes. `afterReveal` is not used on this path.
    void SwitchSceneAndWait(int sceneNo, bool showLoading, std::function<void()> behindLoading,
                            std::function<void()> afterReveal);
    void RevealScene(std::function<void()> afterReveal);
    // The older reveal that nothing calls.
    engine::Routine OpenScene(SceneEvent sceneEvent);

private:
    ShellSibling<TouchBlockHandler> touchBlocker_;
    engine::Routine LoadScene(int sceneNo, bool showLoading, bool autoReveal,
                              std::function<void()> behindLoading, std::function<void()> afterReveal);
};

}  // namespace Zavrin
