/*
 * Offers buttons a small set of global operations: stopping and restoring game time, noting the
 * active scene and quitting. Awake claims a static slot for the first copy, and the statics reset
 * empties it again. The operations themselves do not check which copy they are called on, as they
 * work on engine-wide state.
 */
#include "app/main_app/SceneChange.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace SceneManagement {

// The slot is private, so the reset goes through this struct, which the class names as a friend.
struct SceneChangeStatics {
    static void Reset() { SceneChange::instance_ = {}; }
};

ENGINE_STATICS_RESET(SceneChange) {
    SceneChangeStatics::Reset();
}

void SceneChange::Awake() {
    // Leaving here keeps a later copy from pausing the music again.
    if (instance_) return;
    instance_ = engine::Ref<SceneChange>(this);
    if (auto* hub = PluginManager::Instance()) hub->PauseBgMusic();
    engine::Log::Info("GameStarted");
}

void SceneChange::Pause() {
    engine::Time::timeScale = 0.0f;
}

// Sets a fixed 1 rather than the scale in force before Pause.
void SceneChange::Resume() {
    engine::Time::timeScale = 1.0f;
}

void SceneChange::LoadScene(int sceneIndex) {
    // This stores the scene being left, not sceneIndex: calling LoadScene(2) from scene 1 saves 1.
    engine::PlayerPrefs::SetInt("CurrentSceneIndex", engine::SceneManager::GetActiveScene().buildIndex());
    engine::Time::timeScale = 1.0f;
    if (sceneIndex == 2) {
        if (auto* hub = PluginManager::Instance()) hub->PlayBgSound();
    }
}

void SceneChange::Quit() {
    engine::Application::Quit();
}

}  // namespace SceneManagement

ENGINE_REFLECT(SceneManagement::SceneChange, "SceneManagement.SceneChange") {
    using T = SceneManagement::SceneChange;
    type.Base<engine::Behaviour>();
    type.Field("transitionDuration", &T::transitionDuration);
    type.Method("Pause", &T::Pause);
    type.Method("Resume", &T::Resume);
    type.Method("LoadScene", &T::LoadScene);
    type.Method("Quit", &T::Quit);
}
