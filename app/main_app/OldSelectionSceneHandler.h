#pragma once
#include "app/main_app/LegacyMenuData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class TextAsset;
class Transform;
}  // namespace engine

namespace YolBase::MainApp {

// The legacy category menu: one button per category of a JSON list. It lifts the curtain when
// it starts, so a switch that waits for the new scene never stays closed; it registers no
// back-key scene.
class OldSelectionSceneHandler : public engine::Behaviour {
public:
    engine::Ref<engine::TextAsset> _selectionSceneJson;
    // A template carrying a SelectionButtonHandler.
    engine::Ref<engine::GameObject> selectionButtonTemplate;
    engine::Ref<engine::Transform> selectionButtonsParentTransform;

    void Start() override;
    virtual void OnBackButtonClicked();

protected:
    virtual void GenerateButton(const SelectionSceneData::Data& data);
};

}  // namespace YolBase::MainApp
