#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace YolBase::MainApp::Scripts::HomeScene {

// The home screen: play leads to the selection screen behind the curtain, settings open behind
// the parental gate. A back press here opens the quit dialog.
class HomeSceneHandler : public engine::Behaviour {
public:
    engine::Event<> _onPlayButtonClick;

    void Start() override;
    // Closes the curtain; the selection screen lifts it once its content is ready.
    void OnPlayButtonClick();
    // "setting_button_clicked" is logged whether or not the adult passes the gate.
    void OnSettingsButtonClick();
};

}  // namespace YolBase::MainApp::Scripts::HomeScene
