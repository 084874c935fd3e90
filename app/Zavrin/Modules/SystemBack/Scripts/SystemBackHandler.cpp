/*
 * Routes one Escape release to a registered pop-up, or to the current scene when there is none.
 * Other code fills the two slots through SetCurrentPopUp and SetCurrentScene, and Update turns the
 * key into a call of BackAction. For a pop-up, the registered action runs first and the matching
 * dialog is then closed through its handler, unless the action made a new registration. The slots
 * are static, so callers can register without holding a reference to the component.
 */
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"

#include "app/Zavrin/ApplicationQuitHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::SystemBack::Scripts {

// Statics outlive any single component. Clearing the two functions also destroys whatever their
// closures captured.
ENGINE_STATICS_RESET(SystemBackHandler) {
    SystemBackHandler::_currentPopUp = SystemBackHandler::PopUps::None;
    SystemBackHandler::_currentScene = SystemBackHandler::Scenes::None;
    SystemBackHandler::OnSceneBack = nullptr;
    SystemBackHandler::OnPopUpBack = nullptr;
    SystemBackHandler::popUpRegistrations = 0;
}

// Kind and action are replaced together, so an action never stays behind for another pop-up. The
// count goes up even when the same kind is registered again.
void SystemBackHandler::SetCurrentPopUp(PopUps newPopUp, std::function<void()> onBack) {
    _currentPopUp = newPopUp;
    OnPopUpBack = std::move(onBack);
    ++popUpRegistrations;
}

void SystemBackHandler::SetCurrentScene(Scenes newScene, std::function<void()> onBack) {
    OnSceneBack = std::move(onBack);
    _currentScene = newScene;
}

void SystemBackHandler::Update() {
    // Without a hub there is no touch block to ask about, and the key still works.
    PluginManager* hub = PluginManager::Instance();
    // A press while touch is blocked is dropped, not kept for later.
    if (hub && !hub->IsTouchEnabled()) return;
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) BackAction();
}

void SystemBackHandler::CloseThrough(const engine::Ref<engine::Behaviour>& handler, const std::string& operation) {
    if (!handler) {
        engine::Log::Warning("Back key: no handler to " + operation);
        return;
    }
    // The operation is looked up by its reflected name at run time, so renaming a close method in
    // its own module would not show up as a compile error here.
    engine::reflect::InvokeMethod(*handler, operation, engine::reflect::Value(), engine::reflect::ArgType::None);
}

void SystemBackHandler::BackAction() {
    if (_currentPopUp != PopUps::None) {
        const PopUps closing = _currentPopUp;
        // With the count at 4, an action that calls SetCurrentPopUp leaves it at 5, and the switch
        // below is skipped so the new dialog stays open. Comparing kinds would miss a follow-up of
        // the same kind.
        const unsigned registration = popUpRegistrations;
        // A copy: the action may register a new pop-up, which replaces the kept one.
        if (auto action = OnPopUpBack) action();
        if (popUpRegistrations != registration) return;  // the action opened a follow-up dialog
        switch (closing) {
            case PopUps::ApplicationQuit:
                if (_applicationQuitHandler) _applicationQuitHandler->HidePopup();
                break;
            case PopUps::ClassicPopUp: CloseThrough(_popUpDialogHandler, "HidePopUpDialog"); break;
            case PopUps::ParentalGate: CloseThrough(_parentalGateHandler, "HideParentalGate"); break;
            case PopUps::Settings: CloseThrough(_settingsHandler, "HideSettings"); break;
            case PopUps::CustomRateUs: CloseThrough(_rateUsDialogHandler, "CloseRateUsDialog"); break;
            case PopUps::LurraStore: break;  // its own action closes the store panel
            // None was ruled out above, so only a value outside the enum gets here.
            default: throw engine::ArgumentOutOfRangeError("SystemBackHandler: pop-up out of range");
        }
        return;
    }
    if (OnSceneBack) OnSceneBack();
    switch (_currentScene) {
        case Scenes::Home:
        case Scenes::MoreApps:
            if (_applicationQuitHandler) _applicationQuitHandler->ShowPopup();
            break;
        case Scenes::None:
        case Scenes::Selection:
        case Scenes::SubSelection:
        case Scenes::Game: break;
        default: throw engine::ArgumentOutOfRangeError("SystemBackHandler: scene out of range");
    }
}

ENGINE_REFLECT(SystemBackHandler, "Zavrin.Modules.SystemBack.Scripts.SystemBackHandler") {
    type.Base<engine::Behaviour>();
    type.Field("_parentalGateHandler", &SystemBackHandler::_parentalGateHandler);
    type.Field("_settingsHandler", &SystemBackHandler::_settingsHandler);
    type.Field("_rateUsDialogHandler", &SystemBackHandler::_rateUsDialogHandler);
    type.Field("_applicationQuitHandler", &SystemBackHandler::_applicationQuitHandler);
    type.Field("_popUpDialogHandler", &SystemBackHandler::_popUpDialogHandler);
}

// The numbers repeat those in the header; change both together.
ENGINE_REFLECT_ENUM(SystemBackHandler::PopUps, "Zavrin.Modules.SystemBack.Scripts.SystemBackHandler.PopUps",
                    {{"None", 0}, {"ApplicationQuit", 1}, {"ClassicPopUp", 2}, {"ParentalGate", 3}, {"Settings", 4},
                     {"LurraStore", 5}, {"CustomRateUs", 6}});
ENGINE_REFLECT_ENUM(SystemBackHandler::Scenes, "Zavrin.Modules.SystemBack.Scripts.SystemBackHandler.Scenes",
                    {{"None", 0}, {"MoreApps", 1}, {"Home", 2}, {"Selection", 3}, {"SubSelection", 4}, {"Game", 5}});

}  // namespace Zavrin::Modules::SystemBack::Scripts
