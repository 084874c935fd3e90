#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace Bakery {

// Gives a set of sprite renderers and UI images one sprite or one colour.
class SwitchSpriteProperties : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> _spriteObjects;
    engine::Color _newColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    std::vector<engine::Ref<engine::ui::Image>> _images;

    void Start() override;
    void SwitchSpritesInAllSpriteRenderers(engine::Sprite* newSprite);
    void SwitchColorsInAllSpriteRenderers();
};

// Raises OnSetToTargetParent whenever its object is moved under `_targetParentTransform`.
class CheckParent : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _targetParentTransform;
    engine::Event<> OnSetToTargetParent;

    void OnTransformParentChanged() override;
};

// A scene's own sound source that obeys the app's sound (effects) or music switch. A music
// source takes over the app's music channel, which stays paused on its clip until
// PlayDefaultBGMusic.
class AudioSourceMuter : public engine::Behaviour {
public:
    bool _isSfx = true;
    engine::Ref<engine::AudioSource> _audioSource;

    void Start() override;
    void PlayDefaultBGMusic();
};

}  // namespace Bakery
