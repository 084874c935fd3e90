/*
 * Turns play, pause and stop requests into voices of the shared mixer. `voice_` remembers the
 * voice of the main clip, while one-shots are started and forgotten; both kinds share `state_`, so
 * volume, pitch and mute changes reach them while they play. The mixer drops a finished voice by
 * itself, so `voice_` can name one that is gone, and HasVoice is asked before its position or
 * pause state is used.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
Mixer& M() { return AudioDevice::mixer(); }

// Without a device consuming samples, voices advance with the frame clock (unscaled: audio goes
// on at time scale 0).
[[maybe_unused]] const int advanceHook = FrameHooks::Add(
    FramePhase::FrameEnd, [] { AudioDevice::Update(Time::unscaledDeltaTime); }, 0, "audio");
}  // namespace

AudioSource::AudioSource() : state_(std::make_shared<MixerSourceState>()) {}

AudioSource::~AudioSource() {
    if (voice_) M().StopAllOfSource(state_->id);
}

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
    // Only the main voice ends here; one-shots already playing carry on.
    if (voice_) M().Stop(voice_);
    voice_ = 0;
    paused_ = false;
    pausedAt_ = 0.0f;
    clip_ = clip;
}

void AudioSource::SetVolume(float value) { state_->volume = value < 0.0f ? 0.0f : value; }
void AudioSource::SetPitch(float value) { state_->pitch = value; }

void AudioSource::SetLoop(bool value) {
    loop_ = value;
    // Looping is kept per voice, not in the shared state, so a playing voice must be told.
    if (voice_) M().SetLoop(voice_, value);
}

float AudioSource::time() const {
    if (voice_ && M().HasVoice(voice_)) return float(M().Position(voice_));
    return paused_ ? pausedAt_ : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (voice_ && M().HasVoice(voice_)) M().Seek(voice_, seconds);
    else pausedAt_ = seconds;
}

void AudioSource::Play() {
    if (!clip_) return;
    if (paused_ && voice_ && M().HasVoice(voice_)) {
        M().SetPaused(voice_, false);
        paused_ = false;
        return;
    }
    // Without this the old voice would go on sounding under the new one.
    if (voice_) M().Stop(voice_);
    VoiceParams params;
    params.loop = loop_;
    // Volume and pitch stay at 1 in the params, since the voice multiplies them by the values in
    // `state_`.
    params.source = state_;
    voice_ = M().Play(clip_->data(), params);
    paused_ = false;
}

void AudioSource::Pause() {
    if (!voice_ || !M().HasVoice(voice_)) return;
    // Pausing first freezes the voice, so the device thread cannot move it before its position is
    // read.
    M().SetPaused(voice_, true);
    pausedAt_ = float(M().Position(voice_));
    paused_ = true;
}

void AudioSource::UnPause() {
    if (paused_ && voice_ && M().HasVoice(voice_)) M().SetPaused(voice_, false);
    paused_ = false;
}

void AudioSource::Stop() {
    // The main voice carries the same source id as the one-shots, so one call ends them all.
    M().StopAllOfSource(state_->id);
    voice_ = 0;
    paused_ = false;
    pausedAt_ = 0.0f;
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    VoiceParams params;
    // A scale of 0.5 on a source at volume 0.8 gives a gain of 0.4 before the master volume.
    params.volume = volumeScale;
    params.source = state_;
    M().Play(clip->data(), params);
}

bool AudioSource::isPlaying() const { return voice_ && M().HasVoice(voice_) && !M().IsPaused(voice_); }

void AudioSource::OnEnable() {
    // Enabling the component again does not restart the clip.
    if (playOnAwake && !awakePlayed_) {
        awakePlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

ENGINE_REFLECT(AudioClip, "engine.AudioClip") {}

ENGINE_REFLECT(AudioSource, "engine.AudioSource") {
    type.Base<Behaviour>();
    type.Property("clip", &AudioSource::clip, &AudioSource::SetClip);
    type.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    type.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    type.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
    type.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Method("Play", &AudioSource::Play);
    type.Method("Pause", &AudioSource::Pause);
    type.Method("UnPause", &AudioSource::UnPause);
    type.Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
