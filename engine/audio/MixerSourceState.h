#pragma once
#include <atomic>

namespace engine {

// The live settings of one audio source (the AudioSource component owns one, shared with its
// voices). Voices bound to it read these on every mix, so a one-shot that is already playing
// follows the source's current volume, pitch and mute. Fields are atomics: the owner writes
// them on the main thread while the device thread reads them.
class MixerSourceState {
public:
    MixerSourceState();
    MixerSourceState(const MixerSourceState&) = delete;
    MixerSourceState& operator=(const MixerSourceState&) = delete;

    // Unique for the run and never 0; Mixer::StopAllOfSource takes it.
    const int id;
    std::atomic<float> volume{1.0f};  // linear gain, multiplies each voice's own volume
    std::atomic<float> pitch{1.0f};   // speed and pitch factor, multiplies each voice's own pitch
    std::atomic<bool> mute{false};    // silences the voices; they keep advancing
};

}  // namespace engine
