/*
 * Sets the back-press context, wires the play button to the home scene and makes that button pulse
 * each frame. The button is optional: without it the screen still registers itself for back
 * presses.
 */
#include "app/main_app/MoreAppSceneHandler.h"

#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

void MoreAppSceneHandler::Awake() {
    using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;
    SystemBackHandler::SetCurrentScene(SystemBackHandler::Scenes::MoreApps, nullptr);
    if (playButton) {
        playButton->onClick.AddListener(*this, [] {
            if (auto* hub = PluginManager::Instance())
                hub->SwitchScene(GameScenes::HomeScene, nullptr, nullptr);
        });
    }
}

void MoreAppSceneHandler::Update() {
    if (!playButton) return;
    // The scale is computed from the clock, not from its last value, so it cannot drift. At speed
    // 0.2 and time 0.3 s, 0.06 folds back at 0.04 to 0.02, giving 1.02.
    float s = 1.0f + engine::Mathf::PingPong(engine::Time::time * playBtnSpeed, 0.04f);
    playButton->transform().SetLocalScale({s, s, 1.0f});
}

ENGINE_REFLECT(MoreAppSceneHandler, "MoreAppSceneHandler") {
    type.Base<engine::Behaviour>();
    type.Field("playButton", &MoreAppSceneHandler::playButton);
    type.Field("playBtnSpeed", &MoreAppSceneHandler::playBtnSpeed);
}
