#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerSourceState.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays a clip through the mixer. Its state follows the mixer's clock, which advances with the
// frame loop when no device consumes samples, so tests can assert it headless.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    Ref<AudioClip> clip() const { return clip_; }
    // Assigning a clip stops the current one and resets the position to 0.
    void SetClip(const Ref<AudioClip>& clip);
    float volume() const { return state_->volume.load(); }
    void SetVolume(float value);
    float pitch() const { return state_->pitch.load(); }
    void SetPitch(float value);
    bool mute() const { return state_->mute.load(); }
    void SetMute(bool value) { state_->mute = value; }
    bool loop() const { return loop_; }
    void SetLoop(bool value);
    bool playOnAwake = true;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // Resumes a paused source where it paused; restarts one that is playing or stopped.
    void Play();
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot of this source.
    void Stop();
    // Overlapping voices that follow this source's live volume and pitch.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<MixerSourceState> state_;
    Ref<AudioClip> clip_;
    int voice_ = 0;
    bool loop_ = false;
    bool paused_ = false;
    float pausedAt_ = 0.0f;
    bool awakePlayed_ = false;
};

}  // namespace engine
