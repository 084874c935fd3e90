#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}

// The quit confirmation on the hub object: yes quits, no closes the panel.
class ApplicationQuitHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _applicationQuit;
    // The yes and no buttons; their clicks are bound to QuitApplication and HidePopup.
    engine::Ref<engine::Button> _yesButton;
    engine::Ref<engine::Button> _noButton;

    void Start() override;
    void ShowPopup();
    void HidePopup();
    void QuitApplication();
};
