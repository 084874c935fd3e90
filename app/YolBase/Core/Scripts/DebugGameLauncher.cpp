/*
 * Polls the digit keys each frame and turns a press into a scene switch. The selection records
 * must be written before the switch, because GameLoader reads them when the game scene starts.
 */
#include "app/YolBase/Core/Scripts/DebugGameLauncher.h"

#include "app/Zavrin/GameScenes.h"
#include "app/Zavrin/PluginManager.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

void DebugGameLauncher::Update() {
    for (int digit = 1; digit <= 9; ++digit) {
        // Relies on the digit key codes being consecutive: key 3 is Alpha0 + 3 and launches index
        // 2.
        if (engine::Input::GetKeyDown(engine::KeyCode(int(engine::KeyCode::Alpha0) + digit)))
            Launch(digit - 1);
    }
}

void DebugGameLauncher::Launch(int index) {
    if (index < 0 || index >= int(gameNames.size())) {
        engine::Log::Warning("DebugGameLauncher: no game at " + std::to_string(index));
        return;
    }
    PluginManager* hub = PluginManager::Instance();
    if (!hub || !hub->IsTouchEnabled()) return;  // not while a switch runs
    YolBase::MainApp::SelectionScenePreference::CategoryData =
        SelectionSceneData::CategoryData{gameNames[size_t(index)], "", ""};
    // With -1, GameLoader::ChosenGameName takes the name from CategoryData, and leaving the game
    // leads back to SelectionScene.
    YolBase::MainApp::SubSelectionScenePreference::GameIndex = -1;
    engine::Log::Info("DebugGameLauncher: opening " + gameNames[size_t(index)]);
    hub->SwitchSceneAndWait(GameScenes::GameScene, true);
}

ENGINE_REFLECT(DebugGameLauncher, "YolBase.Core.Scripts.DebugGameLauncher") {
    type.Base<engine::Behaviour>();
    type.Field("gameNames", &DebugGameLauncher::gameNames);
    type.Method("Launch", &DebugGameLauncher::Launch);
}

}  // namespace YolBase::Core::Scripts
