#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace SceneManagement {

// Buttons' helper for pausing game time, noting the scene and quitting. The first copy alive
// becomes Instance and pauses the music; later copies change nothing.
class SceneChange : public engine::Behaviour {
public:
    // Kept after its object dies; a dead one reads as none.
    static SceneChange* Instance() { return instance_.get(); }
    // Not used by the operations.
    float transitionDuration = 0.0f;

    void Awake() override;

    void Pause();
    void Resume();
    // Notes the active scene under "CurrentSceneIndex" and restores time; for index 2 it also
    // resumes the music. It switches no scene itself.
    void LoadScene(int sceneIndex);
    void Quit();

private:
    static inline engine::Ref<SceneChange> instance_;
    friend struct SceneChangeStatics;
};

}  // namespace SceneManagement
