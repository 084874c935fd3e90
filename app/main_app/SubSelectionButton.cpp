/*
 * Caches the button component of its own object on waking, so that the sub-selection screen can
 * attach a click listener through buttonReference without another lookup.
 */
#include "app/main_app/SubSelectionButton.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace MainApp::Scripts::SubSelectionScene {

void SubSelectionButton::Awake() {
    buttonReference = GetComponent<engine::Button>();
}

}  // namespace MainApp::Scripts::SubSelectionScene

ENGINE_REFLECT(MainApp::Scripts::SubSelectionScene::SubSelectionButton,
               "MainApp.Scripts.SubSelectionScene.SubSelectionButton") {
    type.Base<engine::Behaviour>();
}
