#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The more-apps screen, opened by the splash on every launch after the first. Its pulsing play
// button leads home; a back press here opens the quit dialog.
class MoreAppSceneHandler : public engine::Behaviour {
public:
    engine::Ref<engine::Button> playButton;
    // Pulse speed: the scale swings 1 -> 1.04 -> 1 every 0.08 / playBtnSpeed seconds.
    float playBtnSpeed = 0.2f;

    void Awake() override;
    void Update() override;
};
