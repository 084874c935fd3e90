/*
 * Fires sample calls at the PluginManager hub, one per method, with fixed texts and callbacks that
 * only write to the log. Each method looks the hub up anew and does nothing when there is no
 * instance.
 */
#include "app/Zavrin/Modules/Testing/TestingPluginHandler.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

void TestingPluginHandler::OpenParentalGate() {
    if (PluginManager* hub = PluginManager::Instance())
        hub->ShowParentalGate([] { engine::Log::Info("After access"); });
}

void TestingPluginHandler::ShowSettings() {
    if (PluginManager* hub = PluginManager::Instance()) hub->ShowSettings();
}

// No callback is passed and no handle is kept, so nothing in this class closes this pop-up again.
void TestingPluginHandler::ShowPopUpWithNoButton() {
    if (PluginManager* hub = PluginManager::Instance())
        hub->ShowPopUpWithNoButton("Please wait..", "Processing your request", false);
}

void TestingPluginHandler::ShowPopUpWithSingleButton() {
    if (PluginManager* hub = PluginManager::Instance()) {
        // The callback captures nothing, so it stays valid even if this panel is destroyed while
        // the pop-up is open.
        hub->ShowPopUpWithSingleButton("Success", "Your request was completed.", "Continue",
                                       [] { engine::Log::Info("Button clicked!!!"); });
    }
}

void TestingPluginHandler::ShowPopUpWithDoubleButton() {
    if (PluginManager* hub = PluginManager::Instance()) {
        // Each label is followed by its own callback, so the pairs have to be moved together.
        hub->ShowPopUpWithDoubleButton(
            "Notice", "New update available", "Download", [] { engine::Log::Info("Download Clicked"); },
            "Cancel", [] { engine::Log::Info("Cancel Clicked"); });
    }
}

// The strings are the names reflection knows these methods by; keep them in step with the methods.
ENGINE_REFLECT(TestingPluginHandler, "TestingPluginHandler") {
    using T = TestingPluginHandler;
    type.Base<engine::Behaviour>();
    type.Method("OpenParentalGate", &T::OpenParentalGate);
    type.Method("ShowSettings", &T::ShowSettings);
    type.Method("ShowPopUpWithNoButton", &T::ShowPopUpWithNoButton);
    type.Method("ShowPopUpWithSingleButton", &T::ShowPopUpWithSingleButton);
    type.Method("ShowPopUpWithDoubleButton", &T::ShowPopUpWithDoubleButton);
}
