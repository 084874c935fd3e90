/*
 * Keeps a single backdrop lit among the buttons under one parent by clearing them all and then
 * lighting the selected one.
 */
#include "app/bakery/MainMenuButtonHandler.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

void MainMenuButtonHandler::SelectButton() {
    if (engine::Transform* parent = transform().parent()) {
        for (auto* button : parent->GetComponentsInChildren<MainMenuButtonHandler>(true))
            button->UnselectButton();
    }
    // Must follow the loop, which also unselects this button. Without a parent no other button is
    // touched, and this backdrop is still shown.
    if (auto* backdrop = SelecteBG.get()) backdrop->SetActive(true);
}

void MainMenuButtonHandler::UnselectButton() {
    if (auto* backdrop = SelecteBG.get()) backdrop->SetActive(false);
}

ENGINE_REFLECT(MainMenuButtonHandler, "Bakery.MainMenuButtonHandler") {
    using T = MainMenuButtonHandler;
    type.Base<engine::Behaviour>();
    type.Field("SelecteBG", &T::SelecteBG);
    type.Field("ButtonImage", &T::ButtonImage);
    type.Method("SelectButton", &T::SelectButton);
    type.Method("UnselectButton", &T::UnselectButton);
}

}  // namespace Bakery
