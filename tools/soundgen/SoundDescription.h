#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soundgen {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One tone or noise burst inside a sound. Times in seconds from the sound's start; volume is
// a linear gain; the frequency (Hz) glides linearly from freq to freqEnd over the part.
struct TonePart {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double freqEnd = 440.0;
    double start = 0.0;
    double length = 0.0;
    double volume = 0.5;
    double attack = 0.005;   // linear fade-in
    double release = 0.01;   // linear fade-out at the end of the part
    std::uint32_t seed = 1;  // noise only: the same seed gives the same noise
};

// One output file: a mono sound of `duration` seconds at `rate` Hz, the sum of its parts.
struct SoundDescription {
    std::string output;  // relative to the output data folder, e.g. "resources/audio/click.wav"
    double duration = 0.0;
    int rate = 44100;
    std::vector<TonePart> parts;
};

// Reads and checks a whole description ({"sounds": [...]}). False with `error` naming the
// sound, the part and the field at the first problem; then `sounds` is left empty.
bool ParseSoundDescriptions(const nlohmann::json& description, std::vector<SoundDescription>& sounds,
                            std::string& error);

}  // namespace soundgen
