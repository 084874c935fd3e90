#pragma once
#include <string>

#include "app/main_app/LegacyMenuData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace YolBase::MainApp {

// The legacy game menu: one button per game of a fixed JSON list from the asset catalogue (it
// does not read the chosen category). It lifts the curtain when it starts, so a switch that
// waits for the new scene never stays closed; it registers no back-key scene.
class OldSubSelectionSceneHandler : public engine::Behaviour {
public:
    // The catalogue name of the game list this menu serves.
    static constexpr const char* GAME_LIST_JSON_NAME = "LegacyGameList";

    // A template carrying a SubSelectionButtonHandler.
    engine::Ref<engine::GameObject> selectionButtonTemplate;
    engine::Ref<engine::Transform> selectionButtonsParentTransform;
    std::string _selectionScreenJsonName;
    SubSelectionSceneData::Data _subSelectionSceneData;

    void Start() override;
    // Back goes home, not to the category menu.
    virtual void OnBackButtonClicked();

    // Removes ".template", then "(Clone)", then every "/" (as the analytics cleaning does).
    static std::string RemoveTemplateAndCloneText(const std::string& str);

protected:
    virtual engine::Routine GenerateButton(SubSelectionSceneData::Data data);

private:
    engine::Routine LoadList();
};

}  // namespace YolBase::MainApp
