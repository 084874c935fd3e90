#pragma once
#include "engine/core/Behaviour.h"

// Gives its UI object a soft shadow (size 10, distance 5) that flattens while pressed.
class UISoftShadowEffect : public engine::Behaviour {
public:
    static constexpr float SHADOW_SIZE = 10.0f;
    static constexpr float SHADOW_DISTANCE = 5.0f;

    void Awake() override;
};
