#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace YolBase::Core::Scripts {

// A looping sound on its own audio source (added on first use: loop on, play on awake off),
// started only while the sounds switch is on; fades run in game time.
class LoopingAudio : public engine::Behaviour {
public:
    static constexpr float AudioVariationMultiplier = 0.35f;

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> audioClip;

    // Kills a running fade, then (sounds on) plays from volume 0, fading to 0.8 over 0.5 s.
    void PlaySound();
    // Kills a running fade, then (sounds on) plays at a random volume in [0.65, 1] and pitch in
    // [0.65, 1.35], without a fade.
    void PlaySoundWithVariation();
    // Fades to 0 over 0.5 s, then stops.
    void StopSound();
    void ChangeClip(engine::AudioClip* clip);

private:
    engine::AudioSource& Source();
};

}  // namespace YolBase::Core::Scripts
