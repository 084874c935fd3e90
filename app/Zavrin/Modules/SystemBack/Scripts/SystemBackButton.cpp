/*
 * Runs the stored scene back action on a click, reading the static in SystemBackHandler directly,
 * so neither a registered pop-up nor the touch block is consulted here.
 */
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackButton.h"

#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::SystemBack::Scripts {

void SystemBackButton::OnBackButtonClicked() {
    // A copy: the action replaces the registration when it opens the next screen.
    if (auto action = SystemBackHandler::OnSceneBack) {
        action();
        return;
    }
    engine::Log::Warning("Back button: no scene back action is registered.");
}

}  // namespace Zavrin::Modules::SystemBack::Scripts

ENGINE_REFLECT(Zavrin::Modules::SystemBack::Scripts::SystemBackButton,
               "Zavrin.Modules.SystemBack.Scripts.SystemBackButton") {
    using T = Zavrin::Modules::SystemBack::Scripts::SystemBackButton;
    type.Base<engine::Behaviour>();
    // Reflection finds the method by this string, so it has to follow a rename.
    type.Method("OnBackButtonClicked", &T::OnBackButtonClicked);
}
