#include "app/Zavrin/ApplicationQuitHandler.h"

#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/ShellHooks.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"

using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

void ApplicationQuitHandler::Start() {
    ShellHooks::BindClick(_yesButton, *this, [this] { QuitApplication(); });
    ShellHooks::BindClick(_noButton, *this, [this] { HidePopup(); });
}

void ApplicationQuitHandler::ShowPopup() {
    ShellHooks::ShowPanel(_applicationQuit);
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::ApplicationQuit, nullptr);
}

void ApplicationQuitHandler::HidePopup() {
    ShellHooks::HidePanel(_applicationQuit);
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
