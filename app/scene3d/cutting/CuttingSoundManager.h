#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace CustomCutting3D {

// The conveyor game's sounds: a random gift or bad clip, and the cut.
class CuttingSoundManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<engine::Ref<engine::AudioClip>> giftSounds;
    std::vector<engine::Ref<engine::AudioClip>> badSounds;
    engine::Ref<engine::AudioClip> cutSound;

    void PlayRandomGiftAudio();
    void PlayRandomBadAudio();
    void PlayCutSound();
};

}  // namespace CustomCutting3D
