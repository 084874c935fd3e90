#pragma once
#include <vector>

#include "app/Zavrin/Modules/AudioHandler/AudioPairs.h"
#include "app/Zavrin/Modules/AudioHandler/CommonSound.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Modules::AudioHandler {

// The one player of music and effects, on the hub's object: the first audio source there plays
// the music, one clip at a time; the second plays every effect as a one-shot so effects overlap.
// Music plays only while the music switch is on and effects only while the sounds switch is on.
// With fewer than two sources it logs an error at start and every operation does nothing.
// Clips passed in are borrowed for the call (a one-shot keeps its own hold). Fades are volume
// ramps in game time with an out-quad ease. Main thread only.
class AudioHandler : public NEL::GameUtils::SingletonComponent<AudioHandler> {
public:
    // Spread of the random pitch of PlaySoundWithVariation around 1.
    static constexpr float AUDIO_VARIATION_MULTIPLIER = 0.35f;
    // The music source's volume from start until SetBgAudioVolume changes it.
    static constexpr float BG_VOLUME = 0.85f;
    // Seconds of a SetBgAudioVolume ramp.
    static constexpr float BG_VOLUME_DURATION = 0.5f;

    // The shared sounds by name; any subset of CommonSound, in any order (scene data).
    std::vector<AudioPairs> commonSounds;

    // Takes the first two audio sources of the object and sets the music volume.
    void Start() override;

    // Starts or resumes the music with its current clip, whatever the music switch says.
    void PlayBgMusic();
    // Pauses the music, puts `bgAudioClip` on it, and plays it only when the music switch is on.
    void ChangeBgMusic(engine::AudioClip* bgAudioClip);
    void PauseBgMusic();
    // When sounds are on: volume 1, pitch 1, then the clip as a one-shot.
    void PlaySound(engine::AudioClip* soundAudioClip);
    // Stops the effects source at once, ending every one-shot on it; not gated by the switch.
    void StopSound();
    // When sounds are on: volume uniform in [0.65, 1], pitch uniform in [0.65, 1.35], one-shot.
    void PlaySoundWithVariation(engine::AudioClip* soundAudioClip);
    // When sounds are on: volume 0, the clip as a one-shot, and the volume ramped to 1 over
    // `fadeInDuration` seconds at the source's current pitch.
    void PlaySound(engine::AudioClip* soundAudioClip, float fadeInDuration);
    // Ramps the effects volume to 0 over `fadeDuration` seconds, then stops the source and sets
    // its volume back to 1. Effects started meanwhile fade and stop with it. Not gated.
    void StopSound(float fadeDuration);
    // Ramps the music volume to `volume` over 0.5 s.
    void SetBgAudioVolume(float volume);
    // The clip of the first pair with that name, or nullptr.
    engine::AudioClip* GetCommonAudioClip(CommonSound soundName) const;

    void PlayDefaultBgMusic();
    void PlayInGameBgMusic();
    void PlayButtonClickSound();
    void ButtonClickSound();
    void PlayRightSound();
    void PlayWrongSound();
    void PlayItemTapSound();

    engine::AudioSource* bgAudioSource() const { return _bgAudioSource.get(); }
    engine::AudioSource* soundsAudioSource() const { return _soundsAudioSource.get(); }

private:
    // True once both sources are taken; takes them on first need when Start has not run yet.
    bool HasSources();
    engine::Routine VolumeRamp(engine::Ref<engine::AudioSource> source, float to, float duration,
                               bool stopAtEnd);
    void Ramp(const engine::Ref<engine::AudioSource>& source, float to, float duration, bool stopAtEnd);

    engine::Ref<engine::AudioSource> _bgAudioSource;
    engine::Ref<engine::AudioSource> _soundsAudioSource;
    bool _sourcesTaken = false;
};

}  // namespace Zavrin::Modules::AudioHandler
