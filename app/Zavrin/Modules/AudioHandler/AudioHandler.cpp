/*
 * Plays the shell's music and effects through two audio sources on one object. Playback calls pass
 * through HasSources, which takes the sources on first need, so a call that comes before Start
 * still works. The named-sound methods look their clip up in commonSounds and hand it to PlaySound
 * or ChangeBgMusic, and the user's switches are read there, at the moment of the call. Fades run
 * as routines that write a source's volume frame by frame. Overlapping effects share the one
 * volume and pitch of the effects source, so each play method decides what state it leaves there.
 */
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"

#include <algorithm>

#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::AudioHandler {
namespace {
bool SoundsOn() {
    return Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::SoundsStatus);
}
bool MusicOn() {
    return Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::MusicStatus);
}
// Ease-out curve on [0, 1]: 0 gives 0, 0.5 gives 0.75 and 1 gives 1, so most of a fade happens
// early.
float OutQuad(float t) {
    return t * (2.0f - t);
}
}  // namespace

// The flag is set before the lookup, so the search and its error happen once and sources added
// later are not picked up. The answer comes from the two refs, not the flag, so a failed lookup
// keeps returning false.
bool AudioHandler::HasSources() {
    if (!_sourcesTaken) {
        _sourcesTaken = true;
        auto sources = gameObject().GetComponents<engine::AudioSource>();
        if (sources.size() < 2) {
            engine::Log::Error("AudioHandler on \"" + gameObject().name +
                               "\" needs two audio sources (music first, "
                               "effects second) but has " +
                               std::to_string(sources.size()) + "; it plays nothing.");
        } else {
            _bgAudioSource = sources[0];
            _soundsAudioSource = sources[1];
            _bgAudioSource->SetVolume(BG_VOLUME);
        }
    }
    return _bgAudioSource && _soundsAudioSource;
}

// Called for its side effect; if an earlier call already took the sources, this changes nothing.
void AudioHandler::Start() {
    HasSources();
}

void AudioHandler::PlayBgMusic() {
    if (HasSources()) _bgAudioSource->Play();
}

void AudioHandler::ChangeBgMusic(engine::AudioClip* bgAudioClip) {
    if (!HasSources()) return;
    _bgAudioSource->Pause();
    // The clip is swapped even when music is off, so a later PlayBgMusic starts the new one.
    _bgAudioSource->SetClip(bgAudioClip);
    if (MusicOn()) _bgAudioSource->Play();
}

void AudioHandler::PauseBgMusic() {
    if (HasSources()) _bgAudioSource->Pause();
}

void AudioHandler::PlaySound(engine::AudioClip* soundAudioClip) {
    if (!HasSources() || !SoundsOn()) return;
    // Volume and pitch are reset because PlaySoundWithVariation and fades leave their own values
    // on the source. A ramp still running overwrites this volume on its next frame.
    _soundsAudioSource->SetVolume(1.0f);
    _soundsAudioSource->SetPitch(1.0f);
    _soundsAudioSource->PlayOneShot(soundAudioClip);
}

void AudioHandler::StopSound() {
    if (HasSources()) _soundsAudioSource->Stop();
}

void AudioHandler::PlaySoundWithVariation(engine::AudioClip* soundAudioClip) {
    if (!HasSources() || !SoundsOn()) return;
    // Volume and pitch are drawn independently and stay on the source after the clip ends, until
    // another call sets them.
    _soundsAudioSource->SetVolume(engine::Random::Range(1.0f - AUDIO_VARIATION_MULTIPLIER, 1.0f));
    _soundsAudioSource->SetPitch(
        engine::Random::Range(1.0f - AUDIO_VARIATION_MULTIPLIER, 1.0f + AUDIO_VARIATION_MULTIPLIER));
    _soundsAudioSource->PlayOneShot(soundAudioClip);
}

void AudioHandler::PlaySound(engine::AudioClip* soundAudioClip, float fadeInDuration) {
    if (!HasSources() || !SoundsOn()) return;
    // Silence must be set before Ramp, because VolumeRamp takes its starting level from the
    // source.
    _soundsAudioSource->SetVolume(0.0f);
    _soundsAudioSource->PlayOneShot(soundAudioClip);
    Ramp(_soundsAudioSource, 1.0f, fadeInDuration, false);
}

void AudioHandler::StopSound(float fadeDuration) {
    if (HasSources()) Ramp(_soundsAudioSource, 0.0f, fadeDuration, true);
}

void AudioHandler::SetBgAudioVolume(float volume) {
    if (HasSources()) Ramp(_bgAudioSource, volume, BG_VOLUME_DURATION, false);
}

// A pair whose clip is unset gives nullptr just like a missing pair, so callers cannot tell the
// two apart. The named-sound methods pass the result on unchecked.
engine::AudioClip* AudioHandler::GetCommonAudioClip(CommonSound soundName) const {
    for (const auto& pair : commonSounds) {
        if (pair.name == soundName) return pair.audioClip.get();
    }
    return nullptr;
}

void AudioHandler::PlayDefaultBgMusic() {
    ChangeBgMusic(GetCommonAudioClip(CommonSound::MainAppBgMusic));
}
void AudioHandler::PlayInGameBgMusic() {
    ChangeBgMusic(GetCommonAudioClip(CommonSound::InGameBGMusic));
}
void AudioHandler::PlayButtonClickSound() {
    PlaySound(GetCommonAudioClip(CommonSound::PlayButtonClick));
}
void AudioHandler::ButtonClickSound() {
    PlaySound(GetCommonAudioClip(CommonSound::ButtonClick));
}
void AudioHandler::PlayRightSound() {
    PlaySound(GetCommonAudioClip(CommonSound::RightFeedback));
}
void AudioHandler::PlayWrongSound() {
    PlaySound(GetCommonAudioClip(CommonSound::WrongFeedback));
}
void AudioHandler::PlayItemTapSound() {
    PlaySound(GetCommonAudioClip(CommonSound::ItemPick));
}

void AudioHandler::Ramp(const engine::Ref<engine::AudioSource>& source, float to, float duration,
                        bool stopAtEnd) {
    StartRoutine(VolumeRamp(source, to, duration, stopAtEnd));
}

// The ref is taken by value so the routine's frame keeps its own copy across frames.
engine::Routine AudioHandler::VolumeRamp(engine::Ref<engine::AudioSource> source, float to, float duration,
                                         bool stopAtEnd) {
    // The ramp is computed from this fixed start, not from the previous frame's volume. Going from
    // 0.85 to 0.25 over 0.5 s, after 0.25 s t is 0.5, the eased value 0.75 and the volume 0.85 -
    // 0.6 * 0.75 = 0.40.
    const float from = source->volume();
    const float start = engine::Time::time;
    float t = 0.0f;
    // Several ramps may run on one source; each writes every frame until it ends, so the one
    // started last wins a frame they share.
    while (t < 1.0f) {
        // The wait comes before the first write, so even a zero-length ramp takes effect a frame
        // later. The source may be gone by then, hence the check after it.
        co_await engine::NextFrame;
        if (!source) co_return;
        // A zero or negative duration jumps to the end and avoids the division. The clamp makes a
        // late last frame land on the target instead of passing it.
        t = duration > 0.0f ? std::clamp((engine::Time::time - start) / duration, 0.0f, 1.0f) : 1.0f;
        source->SetVolume(from + (to - from) * OutQuad(t));
    }
    // Full volume is restored only after the stop, so the tail of the faded sound is not heard
    // again.
    if (stopAtEnd) {
        source->Stop();
        source->SetVolume(1.0f);
    }
}

ENGINE_REFLECT(AudioPairs, "Zavrin.Modules.AudioHandler.AudioPairs") {
    type.Field("name", &AudioPairs::name);
    type.Field("audioClip", &AudioPairs::audioClip);
}

// The numbers are written out by hand and must stay equal to the values in CommonSound.
ENGINE_REFLECT_ENUM(CommonSound, "Zavrin.Modules.AudioHandler.CommonSound",
                    {{"MainAppBgMusic", 0},
                     {"PlayButtonClick", 1},
                     {"ButtonClick", 2},
                     {"RightFeedback", 3},
                     {"WrongFeedback", 4},
                     {"ItemPick", 5},
                     {"InGameBGMusic", 6},
                     {"Error", 7}});

ENGINE_REFLECT(AudioHandler, "Zavrin.Modules.AudioHandler.AudioHandler") {
    using T = AudioHandler;
    type.Base<engine::Behaviour>();
    type.Field("commonSounds", &T::commonSounds);
    type.Method("PlayBgMusic", &T::PlayBgMusic);
    type.Method("ChangeBgMusic", &T::ChangeBgMusic);
    type.Method("PauseBgMusic", &T::PauseBgMusic);
    // PlaySound and StopSound are overloaded, so the casts pick the versions without a fade; the
    // fading ones are not registered.
    type.Method("PlaySound", static_cast<void (T::*)(engine::AudioClip*)>(&T::PlaySound));
    type.Method("StopSound", static_cast<void (T::*)()>(&T::StopSound));
    type.Method("PlaySoundWithVariation", &T::PlaySoundWithVariation);
    type.Method("SetBgAudioVolume", &T::SetBgAudioVolume);
    type.Method("PlayDefaultBgMusic", &T::PlayDefaultBgMusic);
    type.Method("PlayInGameBgMusic", &T::PlayInGameBgMusic);
    type.Method("PlayButtonClickSound", &T::PlayButtonClickSound);
    type.Method("ButtonClickSound", &T::ButtonClickSound);
    type.Method("PlayRightSound", &T::PlayRightSound);
    type.Method("PlayWrongSound", &T::PlayWrongSound);
    type.Method("PlayItemTapSound", &T::PlayItemTapSound);
}

}  // namespace Zavrin::Modules::AudioHandler
