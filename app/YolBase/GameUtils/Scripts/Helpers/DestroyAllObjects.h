#pragma once
#include "engine/core/Behaviour.h"

// Sticker clean-up: every object tagged "Sticker" shrinks to 0 in 0.2 s and is destroyed.
class DestroyAllObjects : public engine::Behaviour {
public:
    void DeleteStickers();
};
