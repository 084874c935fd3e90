/*
 * Builds the category menu when the scene starts: Start parses the JSON text asset, and
 * GenerateButton clones the button template once per category and wires each clone. A click logs
 * the choice, stores the whole category in SelectionScenePreference and then asks the hub for the
 * sub-selection scene. Missing or unreadable input is logged and leaves the menu without buttons,
 * while the back action does not depend on the list.
 */
#include "app/main_app/OldSelectionSceneHandler.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/main_app/SelectionButtonHandler.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::MainApp {

using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

// The curtain is lifted first, so the early returns below still leave a visible screen with a
// working way back.
void OldSelectionSceneHandler::Start() {
    if (auto* hub = PluginManager::Instance()) hub->RevealScene();
    if (!_selectionSceneJson) {
        engine::Log::Error("OldSelectionSceneHandler: no category list is set; the menu stays empty.");
        return;
    }
    std::string error;
    auto data = SelectionSceneData::Data::Parse(_selectionSceneJson->text(), error);
    if (!data) {
        engine::Log::Error("OldSelectionSceneHandler: the category list \"" + _selectionSceneJson->name +
                           "\" cannot be read (" + error + "); the menu stays empty.");
        return;
    }
    GenerateButton(*data);
}

void OldSelectionSceneHandler::GenerateButton(const SelectionSceneData::Data& data) {
    if (!selectionButtonTemplate) {
        engine::Log::Error("OldSelectionSceneHandler: no button template is set; the menu stays empty.");
        return;
    }
    for (const SelectionSceneData::CategoryData& category : data.categoryDataArray) {
        engine::GameObject& button = engine::Object::Instantiate(
            *selectionButtonTemplate, selectionButtonsParentTransform.get(), false);
        // The lookup runs on every clone, so a template without the handler logs one error per
        // category rather than one in all.
        auto* handler = button.GetComponent<SelectionButtonHandler>();
        if (!handler) {
            engine::Log::Error(
                "OldSelectionSceneHandler: the button template has no SelectionButtonHandler.");
            continue;
        }
        // No thumbnail is loaded for this menu, so the image is given no sprite instead of keeping
        // the template's own.
        handler->SetThumbnail(nullptr);
        handler->SetTitle(category.categoryName);
        // The category is captured by value: the parsed list is a local of Start and is gone long
        // before a click.
        handler->SetAction([category] {
            AnalyticsHandler::LogEvent(
                AnalyticsEvents::CategorySelectedByJsonName(category.categoryJsonName));
            // The record must be in place before the switch is requested, because the static is
            // how the choice leaves this scene.
            SelectionScenePreference::CategoryData = category;
            if (auto* hub = PluginManager::Instance())
                hub->SwitchScene(GameScenes::SubSelectionScene, nullptr, nullptr);
        });
    }
}

// The event is logged even without a hub, when no switch can happen.
void OldSelectionSceneHandler::OnBackButtonClicked() {
    if (auto* hub = PluginManager::Instance()) hub->SwitchScene(GameScenes::HomeScene, nullptr, nullptr);
    AnalyticsHandler::LogEvent(AnalyticsEvents::BackButton(AnalyticsEvents::SELECTION_SCREEN));
}

}  // namespace YolBase::MainApp

ENGINE_REFLECT(YolBase::MainApp::OldSelectionSceneHandler, "YolBase.MainApp.OldSelectionSceneHandler") {
    using T = YolBase::MainApp::OldSelectionSceneHandler;
    type.Base<engine::Behaviour>();
    // The quoted names are independent of the C++ identifiers, so renaming a member does not
    // rename its registered field.
    type.Field("_selectionSceneJson", &T::_selectionSceneJson);
    type.Field("selectionButtonTemplate", &T::selectionButtonTemplate);
    type.Field("selectionButtonsParentTransform", &T::selectionButtonsParentTransform);
    type.Method("OnBackButtonClicked", &T::OnBackButtonClicked);
}
