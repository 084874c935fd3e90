#pragma once
#include <string>

#include "engine/audio/Mixer.h"

namespace engine {

// The app's audio output and its one mixer. Either an SDL2 device pulls float32 stereo from the
// mixer on SDL's audio thread (voices advance by consumed samples), or the null device stands in
// (headless, --mute, or no usable sound card) and Update advances the mixer by frame time, so a
// source's state moves on the same way with or without sound. Main thread only.
class AudioDevice {
public:
    static constexpr int BUFFER_FRAMES = 1024;  // per device callback, about 21 ms at 48 kHz

    // Opens the output: the null device when `mute`, else the SDL device; if SDL cannot open
    // one, logs one warning and uses the null device. Reopening closes the previous device
    // first; the mixer and its voices carry over. Returns true when a real device is open.
    static bool Open(bool mute);
    // Stops the device (waits for a running callback to return); the mixer stays usable.
    static void Close();

    static bool isOpen();
    // True while SDL pulls samples; false for the null device and when closed.
    static bool usesRealDevice();
    // Why the last Open fell back to the null device; empty when it did not.
    static const std::string& fallbackReason();

    // The mixer every source plays through. It exists before Open and outlives Close.
    static Mixer& mixer();

    // The frame loop calls this once per frame with the unscaled frame time (audio ignores the
    // time scale): it advances the mixer unless a real device does so by consuming samples.
    static void Update(double unscaledDeltaSeconds);
};

}  // namespace engine
