#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace cakeMaker {

// The decorator's sounds: one indexed list of clips, one-shot effects on a child source, a
// looping sound (the painting loop) on its own source and the background music on another child.
// The first manager of a visit is the instance; a later one in the same scene removes itself.
class SoundManager : public engine::Behaviour {
public:
    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::AudioClip> loopingAudioSource;  // the music
    std::vector<engine::Ref<engine::AudioClip>> allSounds;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> loopingAudioSound;
    engine::Ref<engine::AudioSource> onOffloopinSound;
    engine::Ref<engine::GameObject> g2;
    bool isStop = false;  // muted by the scene's sound button
    bool onCake = false;  // the painting loop plays

    void Awake() override;

    // An index outside allSounds (-1 included) plays nothing and changes nothing.
    void PlayThisSound(int index);
    void PlayTisWithLoopOnce(int index);
    void PlayThisWithLoopSound(int index);
    void StopThisSound();
    void SoundToggle();
    void SoundPauser();
    void SoundPlayer();
    void allAudioPause(bool val);
    void StopLoopingAudio();

private:
    bool ValidIndex(int index, const char* caller) const;
    void PauseBoth();
    void ResumeBoth();
};

// A button or animation event playing a clip of the sound manager by number.
class soundPlayController : public engine::Behaviour {
public:
    void PlaySoundNo(int n);
};

}  // namespace cakeMaker
