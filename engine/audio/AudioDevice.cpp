/*
 * Holds the one mixer and, when SDL can open one, the device whose audio thread pulls samples from
 * it. Open closes the previous output and then tries SDL unless muted; a failure leaves the device
 * number at 0, and from then on Update moves the voices by frame time instead. That number is the
 * one switch between the two clocks, so voices are not moved twice.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace engine {
namespace {

struct DeviceState {
    // The mixer is declared first so that it is destroyed last, after the device has stopped.
    std::unique_ptr<Mixer> mixer = std::make_unique<Mixer>(Mixer::DEFAULT_RATE);
    SDL_AudioDeviceID device = 0;
    // Also true with the null device; only `device` tells whether SDL is pulling samples.
    bool open = false;
    std::string fallbackReason;

    ~DeviceState() { CloseDevice(); }

    void CloseDevice() {
        if (device != 0) {
            SDL_CloseAudioDevice(device);
            // Balances the counted SDL_InitSubSystem of a successful OpenSdlDevice; a failed open
            // has already balanced its own.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            device = 0;
        }
    }
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

void SDLCALL PullFromMixer(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // SDL gives the length in bytes: a stereo float frame takes 8, so 8192 bytes ask for 1024
    // frames.
    mixer->Mix(reinterpret_cast<float*>(stream), length / int(sizeof(float) * Mixer::CHANNELS));
}

// Returns the device, or 0 with `reason` set.
SDL_AudioDeviceID OpenSdlDevice(Mixer& mixer, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec desired{};
    desired.freq = mixer.outputRate();
    desired.format = AUDIO_F32SYS;
    desired.channels = Mixer::CHANNELS;
    desired.samples = AudioDevice::BUFFER_FRAMES;
    desired.callback = &PullFromMixer;
    desired.userdata = &mixer;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (device == 0) {
        // Read before the subsystem shuts down, since later SDL calls may replace the message.
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    // SDL opens a device paused; the callback starts running only from here.
    SDL_PauseAudioDevice(device, 0);
    return device;
}

}  // namespace

ENGINE_STATICS_RESET(AudioDevice) {
    AudioDevice::Close();
    Mixer& mixer = AudioDevice::mixer();
    mixer.StopAll();
    mixer.SetMasterVolume(1.0f);
    mixer.SetGlobalPause(false);
}

bool AudioDevice::Open(bool mute) {
    DeviceState& state = State();
    Close();
    state.open = true;
    state.fallbackReason.clear();
    // Muting counts as open and leaves the fallback reason empty.
    if (mute) return false;
    std::string reason;
    state.device = OpenSdlDevice(*state.mixer, reason);
    if (state.device == 0) {
        state.fallbackReason = reason.empty() ? "unknown reason" : reason;
        Log::Warning("No audio device (" + state.fallbackReason + "); continuing without sound");
        return false;
    }
    return true;
}

void AudioDevice::Close() {
    DeviceState& state = State();
    state.CloseDevice();
    state.open = false;
}

bool AudioDevice::isOpen() {
    return State().open;
}

bool AudioDevice::usesRealDevice() {
    return State().device != 0;
}

const std::string& AudioDevice::fallbackReason() {
    return State().fallbackReason;
}

Mixer& AudioDevice::mixer() {
    return *State().mixer;
}

void AudioDevice::Update(double unscaledDeltaSeconds) {
    DeviceState& state = State();
    if (state.device == 0) state.mixer->Advance(unscaledDeltaSeconds);
}

}  // namespace engine
