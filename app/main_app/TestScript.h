#pragma once
#include "engine/core/Behaviour.h"

// Developer helper: reloads the active scene at once, without the loading curtain.
class TestScript : public engine::Behaviour {
public:
    void ReloadScene();
};
