#pragma once
#include "engine/core/Behaviour.h"

namespace CuttingGame {

// The carrier of the items: moves along its forward axis each frame.
class MovingParent : public engine::Behaviour {
public:
    float _movementSpeed = 2.0f;  // units per second

    void Update() override;
    void SetSpeed(float speed) { _movementSpeed = speed; }
};

}  // namespace CuttingGame
