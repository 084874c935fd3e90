#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/SpriteRenderer.h"

namespace YolBase::GameUtils::Scripts {

// At start, scales its object so the sprite fills the main camera's view.
class ScaleSpriteToScreen : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    // Without a renderer, a main camera or a sprite of non-zero size it logs and leaves the scale.
    void Start() override;
};

}  // namespace YolBase::GameUtils::Scripts
