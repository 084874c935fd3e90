/*
 * Runs the quit confirmation: ShowPopup slides the panel in and names it to SystemBackHandler as
 * the current pop-up, and the two buttons lead either to quitting or to HidePopup, which undoes
 * both steps.
 */
#include "app/Zavrin/ApplicationQuitHandler.h"

#include "app/Zavrin/Modules/CommonCanvas/CommonCanvasHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

void ApplicationQuitHandler::Start() {
    // Either button may be left unset in the scene; its action can then still be reached through
    // the reflected methods.
    if (_yesButton) _yesButton->onClick.AddListener(*this, [this] { QuitApplication(); });
    if (_noButton) _noButton->onClick.AddListener(*this, [this] { HidePopup(); });
}

void ApplicationQuitHandler::ShowPopup() {
    Zavrin::CommonCanvasHandler::SlidePanel(Zavrin::PanelVisibility::Show, _applicationQuit.get());
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::ApplicationQuit, nullptr);
}

// Both steps belong together: hiding the panel without resetting the pop-up to None would leave
// SystemBackHandler set to ApplicationQuit with nothing on screen.
void ApplicationQuitHandler::HidePopup() {
    Zavrin::CommonCanvasHandler::SlidePanel(Zavrin::PanelVisibility::Hide, _applicationQuit.get());
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
}

void ApplicationQuitHandler::QuitApplication() { engine::Application::Quit(); }

ENGINE_REFLECT(ApplicationQuitHandler, "ApplicationQuitHandler") {
    type.Base<engine::Behaviour>();
    type.Field("_applicationQuit", &ApplicationQuitHandler::_applicationQuit);
    type.Field("_yesButton", &ApplicationQuitHandler::_yesButton);
    type.Field("_noButton", &ApplicationQuitHandler::_noButton);
    type.Method("ShowPopup", &ApplicationQuitHandler::ShowPopup);
    type.Method("HidePopup", &ApplicationQuitHandler::HidePopup);
    type.Method("QuitApplication", &ApplicationQuitHandler::QuitApplication);
}
