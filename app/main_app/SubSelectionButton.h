#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace MainApp::Scripts::SubSelectionScene {

// Marks a game button of a sub-selection menu object. The object's name is "<game> ~ <index>"
// or just "<game>" (then the screen numbers it).
class SubSelectionButton : public engine::Behaviour {
public:
    // The button on the same object, taken in Awake.
    engine::Ref<engine::Button> buttonReference;

    void Awake() override;
};

}  // namespace MainApp::Scripts::SubSelectionScene
