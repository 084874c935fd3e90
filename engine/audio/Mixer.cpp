/*
 * Keeps the playing voices in one list behind a mutex and moves them either by mixing samples or
 * by elapsed time. Both ways get their speed from EffectivePitch and leave it to Settle to wrap a
 * looping voice or report that it ended, whereupon the voice is erased. Control calls look a voice
 * up by id under the same lock, so an id whose voice has ended simply finds nothing.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// The rate is a divisor in MixVoice, so zero and negative values are replaced.
Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : DEFAULT_RATE) {}

int Mixer::Play(std::shared_ptr<const AudioData> clip, const VoiceParams& params) {
    if (!clip) {
        Log::Warning("Mixer::Play called without a clip; nothing plays");
        return 0;
    }
    Voice voice;
    voice.clip = std::move(clip);
    voice.source = params.source;
    voice.volume = std::max(0.0f, params.volume);
    voice.pitch = params.pitch;
    voice.pan = std::clamp(params.pan, -1.0f, 1.0f);
    voice.loop = params.loop;
    voice.paused = params.paused;
    voice.ignoreListenerPause = params.ignoreListenerPause;
    voice.ignoreListenerVolume = params.ignoreListenerVolume;
    // Positions count clip frames, not output frames: 1.5 s into a 44100 Hz clip is frame 66150.
    voice.position = std::max(0.0, params.startTime) * voice.clip->frequency;

    std::lock_guard lock(mutex_);
    voice.id = nextVoiceId_++;
    if (nextVoiceId_ <= 0) nextVoiceId_ = 1;
    const int id = voice.id;
    // An empty clip, or a start past the end without looping, is never added, yet the caller still
    // gets an id. A looping voice started at 5 s in a 2 s clip begins at 1 s.
    if (Settle(voice)) voices_.push_back(std::move(voice));
    return id;
}

void Mixer::Stop(int voiceId) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voiceId; });
}

void Mixer::StopAllOfSource(int sourceId) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source && v.source->id == sourceId; });
}

void Mixer::StopAll() {
    // Declared before the lock so that it is destroyed after the unlock: clips whose last owner
    // was a voice are then freed without holding up the device thread.
    std::vector<Voice> dropped;
    std::lock_guard lock(mutex_);
    voices_.swap(dropped);
}

void Mixer::SetPaused(int voiceId, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voiceId)) v->paused = paused;
}

bool Mixer::IsPlaying(int voiceId) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voiceId);
    return v && !v->paused;
}

bool Mixer::IsPaused(int voiceId) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voiceId);
    return v && v->paused;
}

bool Mixer::HasVoice(int voiceId) const {
    std::lock_guard lock(mutex_);
    return Find(voiceId) != nullptr;
}

double Mixer::Position(int voiceId) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voiceId);
    if (!v) return 0.0;
    return v->position / v->clip->frequency;
}

void Mixer::Seek(int voiceId, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voiceId);
    if (!v) return;
    v->position = std::max(0.0, seconds) * v->clip->frequency;
    // Ending (or wrapping) waits for the next mix so that a seek never removes a voice under
    // the caller, who may still query it.
    if (v->loop) Settle(*v);
}

void Mixer::SetVolume(int voiceId, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voiceId)) v->volume = std::max(0.0f, volume);
}

void Mixer::SetPitch(int voiceId, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voiceId)) v->pitch = pitch;
}

void Mixer::SetPan(int voiceId, float pan) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voiceId)) v->pan = std::clamp(pan, -1.0f, 1.0f);
}

void Mixer::SetLoop(int voiceId, bool loop) {
    std::lock_guard lock(mutex_);
    // Turning looping off lets the voice finish its current pass, as the flag is next consulted
    // when the position leaves the clip.
    if (Voice* v = Find(voiceId)) v->loop = loop;
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::max(0.0f, volume);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void Mixer::SetGlobalPause(bool paused) {
    std::lock_guard lock(mutex_);
    globalPause_ = paused;
}

bool Mixer::globalPause() const {
    std::lock_guard lock(mutex_);
    return globalPause_;
}

void Mixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Voices add into the buffer, so it must start silent; with no voices this is the whole
    // output.
    std::fill(out, out + std::size_t(frames) * CHANNELS, 0.0f);
    {
        std::lock_guard lock(mutex_);
        std::erase_if(voices_, [&](Voice& v) { return !MixVoice(v, out, frames); });
    }
    // Clipping applies to the sum, not to each voice: 0.8 and 0.7 add up to 1.5 and come out as 1.
    // It touches only `out`, so the lock is already released.
    for (std::size_t i = 0; i < std::size_t(frames) * CHANNELS; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(seconds > 0.0)) return;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) {
        if (IsFrozen(v)) return false;
        // Half a second at pitch 2 moves a 44100 Hz clip by 44100 frames; a negative pitch moves
        // it back.
        v.position += seconds * EffectivePitch(v) * v.clip->frequency;
        return !Settle(v);
    });
}

// The caller must hold the mutex, which is not recursive, and must drop the pointer before
// unlocking, since adding or erasing voices can move the elements.
Mixer::Voice* Mixer::Find(int voiceId) {
    for (Voice& v : voices_)
        if (v.id == voiceId) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(int voiceId) const {
    for (const Voice& v : voices_)
        if (v.id == voiceId) return &v;
    return nullptr;
}

bool Mixer::IsFrozen(const Voice& voice) const {
    return voice.paused || (globalPause_ && !voice.ignoreListenerPause);
}

float Mixer::EffectivePitch(const Voice& voice) const {
    float pitch = voice.pitch;
    if (voice.source) pitch *= voice.source->pitch.load(std::memory_order_relaxed);
    // Checked before the clamp, which would let NaN through and spoil the position for good.
    if (!std::isfinite(pitch)) return 0.0f;
    // A voice at 2 on a source at 2 asks for 4 and gets 3.
    return std::clamp(pitch, -MAX_PITCH, MAX_PITCH);
}

float Mixer::EffectiveGain(const Voice& voice) const {
    float gain = voice.volume;
    if (voice.source) {
        // Mute only zeroes the gain; MixVoice still steps the position, so unmuting picks up
        // further into the clip.
        if (voice.source->mute.load(std::memory_order_relaxed)) return 0.0f;
        gain *= std::max(0.0f, voice.source->volume.load(std::memory_order_relaxed));
    }
    if (!voice.ignoreListenerVolume) gain *= masterVolume_;
    return std::isfinite(gain) ? gain : 0.0f;
}

bool Mixer::Settle(Voice& voice) {
    const double length = double(voice.clip->FrameCount());
    // An empty clip ends even a looping voice, and the fmod below never divides by zero.
    if (length <= 0.0) return false;
    if (voice.position >= 0.0 && voice.position < length) return true;
    if (!voice.loop) return false;
    voice.position = std::fmod(voice.position, length);
    // fmod keeps the sign: in a clip of 100 frames, 250 becomes 50, while -130 becomes -30 and
    // then 70.
    if (voice.position < 0.0) voice.position += length;
    // fmod of a value just below a multiple can round up to `length` itself.
    if (voice.position >= length) voice.position = 0.0;
    return true;
}

bool Mixer::MixVoice(Voice& voice, float* out, int frames) const {
    // Reporting true keeps a frozen voice in the list without moving it.
    if (IsFrozen(voice)) return true;
    // A seek may have left the voice past its end.
    if (!Settle(voice)) return false;
    const AudioData& clip = *voice.clip;
    const std::int64_t length = clip.FrameCount();
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output steps by
    // 0.91875. Step and gain are read once per call, so a change is heard from the next buffer.
    const double step = double(EffectivePitch(voice)) * clip.frequency / outputRate_;
    const float gain = EffectiveGain(voice);
    // Pan only turns down the far side: 0.5 gives left half gain and right full gain.
    const float gainL = gain * (voice.pan > 0.0f ? 1.0f - voice.pan : 1.0f);
    const float gainR = gain * (voice.pan < 0.0f ? 1.0f + voice.pan : 1.0f);
    const float* samples = clip.samples.data();
    const bool stereo = clip.channels == 2;

    for (int f = 0; f < frames; ++f) {
        const std::int64_t i0 = std::min<std::int64_t>(std::int64_t(voice.position), length - 1);
        const float frac = float(voice.position - double(i0));
        std::int64_t i1 = i0 + 1;
        // A loop blends its last frame into its first to avoid a jump at the seam; otherwise the
        // last frame is held.
        if (i1 >= length) i1 = voice.loop ? 0 : i0;
        float left, right;
        if (stereo) {
            // Position 10.25 takes three quarters of frame 10 and one quarter of frame 11.
            left = samples[2 * i0] + (samples[2 * i1] - samples[2 * i0]) * frac;
            right = samples[2 * i0 + 1] + (samples[2 * i1 + 1] - samples[2 * i0 + 1]) * frac;
        } else {
            left = right = samples[i0] + (samples[i1] - samples[i0]) * frac;
        }
        out[2 * f] += left * gainL;
        out[2 * f + 1] += right * gainR;
        voice.position += step;
        // A voice ending mid-buffer just stops adding; the remaining frames keep what other voices
        // contribute.
        if (!Settle(voice)) return false;
    }
    return true;
}

}  // namespace engine
