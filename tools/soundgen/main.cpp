// soundgen <description.sound.json> <outDataDir>
// Synthesises the sounds a description lists and writes each as mono 16-bit WAV under
// outDataDir. The description is checked whole before anything is written.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/soundgen/SoundDescription.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/WavWriter.h"

// Exit code 2 means wrong arguments and 1 means a failure while reading, checking or writing; 0
// means every listed sound was written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen <description.sound.json> <outDataDir>\n");
        return 2;
    }
    const std::string descriptionPath = argv[1];
    const std::string outDir = argv[2];
    std::ifstream in(descriptionPath);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", descriptionPath.c_str());
        return 1;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
    if (description.is_discarded()) {
        std::fprintf(stderr, "soundgen: %s is not valid JSON\n", descriptionPath.c_str());
        return 1;
    }
    std::vector<soundgen::SoundDescription> sounds;
    std::string error;
    if (!soundgen::ParseSoundDescriptions(description, sounds, error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", descriptionPath.c_str(), error.c_str());
        return 1;
    }
    // Sounds are rendered and written one at a time, so only one sample buffer is held at once.
    for (const soundgen::SoundDescription& sound : sounds) {
        bool normalised = false;
        // Scaling down is only noted on stderr; the sound is still written and the exit code is
        // unaffected.
        const std::vector<float> samples = soundgen::SoundSynth::Render(sound, &normalised);
        if (normalised)
            std::fprintf(stderr, "soundgen: note: %s was louder than full scale and was scaled down\n",
                         sound.output.c_str());
        const std::string path = outDir + "/" + sound.output;
        // The first failed write ends the run: later sounds are not rendered, while files already
        // written stay in place.
        if (!soundgen::WavWriter::WriteMono16(path, samples, sound.rate, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("soundgen: wrote %zu sound(s) to %s\n", sounds.size(), outDir.c_str());
    return 0;
}
