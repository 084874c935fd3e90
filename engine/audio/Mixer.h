#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioData.h"
#include "engine/audio/MixerSourceState.h"

namespace engine {

// How a voice starts. Not retained after Mixer::Play except `source`, which the voice shares.
struct VoiceParams {
    float volume = 1.0f;  // linear gain (>= 0), times the source's volume
    float pitch = 1.0f;   // speed factor, times the source's pitch; the product is clamped to
                          // [-MAX_PITCH, MAX_PITCH], negative plays backwards, 0 holds still
    float pan = 0.0f;     // balance: -1 left only, 0 both, +1 right only
    bool loop = false;
    bool paused = false;                // start paused at startTime
    double startTime = 0.0;             // seconds into the clip
    bool ignoreListenerPause = false;   // keeps playing under the global pause
    bool ignoreListenerVolume = false;  // not scaled by the master volume
    // Optional live settings the voice follows while it plays; shared so it stays valid for as
    // long as the voice needs it, even after its owner is gone.
    std::shared_ptr<MixerSourceState> source{};
};

// A float mixer producing interleaved stereo at a fixed output rate. Voices play shared,
// immutable clips resampled by linear interpolation (pitch changes speed and pitch alike).
//
// Time advances in exactly one of two ways, never both:
// - a real device pulls Mix() from its own thread and the consumed samples move the voices;
// - with the null device (headless, --mute, or no sound card) the frame loop calls
//   Advance(unscaledDeltaTime) each frame, which moves the voices without producing samples.
// AudioDevice picks the mode; see AudioDevice::Update.
//
// Every member is thread-safe: control calls from the main thread and Mix() from the device
// thread share one lock, held only for the length of one call.
class Mixer {
public:
    static constexpr int DEFAULT_RATE = 48000;  // frames per second
    static constexpr int CHANNELS = 2;          // output is always stereo, L then R
    static constexpr float MAX_PITCH = 3.0f;

    explicit Mixer(int outputRate = DEFAULT_RATE);

    int outputRate() const { return outputRate_; }

    // Starts a voice and returns its id (never 0). A null clip is logged and returns 0; an empty
    // clip returns an id that has already ended. A voice playing backwards ends when it passes
    // the clip's start, unless it loops.
    int Play(std::shared_ptr<const AudioData> clip, const VoiceParams& params = {});
    // Ends a voice at once; unknown or ended ids are ignored.
    void Stop(int voiceId);
    // Ends every voice bound to the source with this id (MixerSourceState::id).
    void StopAllOfSource(int sourceId);
    void StopAll();

    // A paused voice keeps its position and makes no sound.
    void SetPaused(int voiceId, bool paused);
    // The voice exists and is not paused (the global pause does not count).
    bool IsPlaying(int voiceId) const;
    // The voice exists and is paused.
    bool IsPaused(int voiceId) const;
    // The voice has not ended (playing or paused).
    bool HasVoice(int voiceId) const;
    // Playback position in seconds of the clip; 0 for an unknown voice.
    double Position(int voiceId) const;
    // Moves a voice to `seconds` into its clip (clamped at 0; past the end a looping voice wraps
    // and any other voice ends on the next mix or advance).
    void Seek(int voiceId, double seconds);
    void SetVolume(int voiceId, float volume);
    void SetPitch(int voiceId, float pitch);
    void SetPan(int voiceId, float pan);
    void SetLoop(int voiceId, bool loop);
    int VoiceCount() const;

    // The listener: a gain on everything (AudioListener.volume) and a pause of every voice not
    // marked ignoreListenerPause (AudioListener.pause). Paused voices neither sound nor advance.
    void SetMasterVolume(float volume);
    float masterVolume() const;
    void SetGlobalPause(bool paused);
    bool globalPause() const;

    // Writes `frames` interleaved stereo frames (2 * frames floats, clipped to -1..1) into `out`
    // and advances the voices by that much. Called by the device thread.
    void Mix(float* out, int frames);
    // Advances the voices by `seconds` of playback without producing samples (null device).
    void Advance(double seconds);

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const AudioData> clip;
        std::shared_ptr<MixerSourceState> source{};
        double position = 0.0;  // in source frames
        float volume = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool paused = false;
        bool ignoreListenerPause = false;
        bool ignoreListenerVolume = false;
    };

    Voice* Find(int voiceId);
    const Voice* Find(int voiceId) const;
    bool IsFrozen(const Voice& voice) const;
    float EffectivePitch(const Voice& voice) const;
    float EffectiveGain(const Voice& voice) const;
    // Wraps or ends a voice whose position left its clip; false when the voice has ended.
    static bool Settle(Voice& voice);
    // Adds the voice into `out`; false when it ended during these frames.
    bool MixVoice(Voice& voice, float* out, int frames) const;

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int nextVoiceId_ = 1;
    float masterVolume_ = 1.0f;
    bool globalPause_ = false;
};

}  // namespace engine
