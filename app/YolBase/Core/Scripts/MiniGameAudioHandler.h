#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace YolBase::Core::Scripts {

// The sound component mini-game templates use instead of the hub: a per-component gate on the
// play operations. Every instance is stopped when a mini-game is unloaded and when the player
// leaves the game scene. Without a hub every operation does nothing. Clips are borrowed, not kept.
class MiniGameAudioHandler : public engine::Behaviour {
public:
    // Gates the play operations only; music changes and stops always act.
    bool CanPlaySound = true;

    void PlaySound(engine::AudioClip* audioClip);
    void PlaySoundWithVariation(engine::AudioClip* audioClip);
    void PlaySoundWithFading(engine::AudioClip* audioClip, float fadeInDuration);
    // With a 0.5 s fade-in.
    void PlaySoundWithFading(engine::AudioClip* audioClip);
    void PlayBgSound(engine::AudioClip* audioClip);
    void StopSound();
    void StopSoundWithFading(float fadeDuration);

    // StopSound on every active instance in the loaded scenes.
    static void StopAllInScene();
};

}  // namespace YolBase::Core::Scripts
