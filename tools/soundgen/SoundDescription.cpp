/*
 * Turns parsed JSON into a list of checked sound descriptions, all or nothing.
 * ParseSoundDescriptions walks the "sounds" list and passes each part to ParsePart, while small
 * helpers read and check single fields. Any helper that finds a fault throws a message carrying
 * the path to the field, such as sounds[0].parts[2].freq, and the one catch at the end turns it
 * into a false return. A sound's duration and rate must be read before its parts, whose limits and
 * defaults depend on them.
 */
#include "tools/soundgen/SoundDescription.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace soundgen {
namespace {

using nlohmann::json;

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fallback applies only when the key is absent; a key that is present with null or a string is
// an error. The fallback itself is returned unchecked.
double Number(const json& object, const char* key, double fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    const json& value = object.at(key);
    if (!value.is_number()) throw DescriptionError(where + "." + key + ": a number is expected");
    const double number = value.get<double>();
    // NaN compares false with everything, so it would slip through range tests written as "too low
    // or too high". Stopping it here lets callers use such tests.
    if (!std::isfinite(number)) throw DescriptionError(where + "." + key + ": not a finite number");
    return number;
}

double Required(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw DescriptionError(where + ": missing \"" + key + "\"");
    // The key is known to exist, so the 0.0 fallback is never returned.
    return Number(object, key, 0.0, where);
}

Wave ParseWave(const json& part, const std::string& where) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"square", Wave::Square},
                                                      {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    if (!part.contains("wave") || !part.at("wave").is_string())
        throw DescriptionError(where + ": missing \"wave\"");
    const std::string name = part.at("wave").get<std::string>();
    auto it = waves.find(name);
    if (it == waves.end())
        throw DescriptionError(where + ".wave: unknown wave '" + name +
                               "' (sine, square, triangle, saw, noise)");
    return it->second;
}

// Output names come from a data file but become paths: keep them inside the output folder.
void CheckOutput(const std::string& output, const std::string& where) {
    if (output.empty() || output.front() == '/' || output.find('\\') != std::string::npos)
        throw DescriptionError(where + ".output: a relative path is expected");
    std::size_t begin = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second pass starts at 2,
    // equal to the size, and finds an empty segment.
    while (begin <= output.size()) {
        const std::size_t end = std::min(output.find('/', begin), output.size());
        const std::string segment = output.substr(begin, end - begin);
        if (segment.empty() || segment == "." || segment == "..")
            throw DescriptionError(where + ".output: '" + output + "' has an empty, '.' or '..' segment");
        begin = end + 1;
    }
    // The minimum of five characters rejects a bare ".wav" and also keeps the subtraction in
    // compare from wrapping on short names.
    if (output.size() < 5 || output.compare(output.size() - 4, 4, ".wav") != 0)
        throw DescriptionError(where + ".output: must end in .wav");
}

TonePart ParsePart(const json& part, const SoundDescription& sound, const std::string& where) {
    if (!part.is_object()) throw DescriptionError(where + ": an object is expected");
    TonePart tone;
    tone.wave = ParseWave(part, where);
    // Noise has no pitch, so its frequency fields are neither required nor checked, and the
    // defaults of TonePart stay.
    if (tone.wave != Wave::Noise) {
        tone.freq = Required(part, "freq", where);
        // Without "freqEnd" the end equals the start, so the pitch has no sweep.
        tone.freqEnd = Number(part, "freqEnd", tone.freq, where);
        // A sampled signal can only carry frequencies below half its rate: at 44100 Hz both ends
        // must lie under 22050, and the limit itself is refused.
        const double nyquist = sound.rate / 2.0;
        if (tone.freq <= 0.0 || tone.freq >= nyquist || tone.freqEnd <= 0.0 || tone.freqEnd >= nyquist)
            throw DescriptionError(where + ": frequencies must lie between 0 and " +
                                   std::to_string(int(nyquist)) + " Hz");
    }
    tone.start = Number(part, "start", 0.0, where);
    if (tone.start < 0.0 || tone.start >= sound.duration)
        throw DescriptionError(where + ".start: outside the sound");
    // By default a part runs to the end of the sound: with duration 2 and start 0.5 the length is
    // 1.5. A longer explicit length is accepted here, so code using the part cannot assume that
    // start plus length stays within the duration.
    tone.length = Number(part, "length", sound.duration - tone.start, where);
    if (tone.length <= 0.0) throw DescriptionError(where + ".length: must be positive");
    tone.volume = Number(part, "volume", 0.5, where);
    tone.attack = Number(part, "attack", 0.005, where);
    tone.release = Number(part, "release", 0.01, where);
    if (tone.volume < 0.0 || tone.volume > 4.0) throw DescriptionError(where + ".volume: expected 0..4");
    if (tone.attack < 0.0 || tone.release < 0.0)
        throw DescriptionError(where + ": attack and release cannot be negative");
    const double seed = Number(part, "seed", 1.0, where);
    // The range is tested before the cast because converting an out-of-range double to an unsigned
    // integer is undefined. A fraction is dropped, so 7.9 becomes 7.
    if (seed < 0.0 || seed > 4294967295.0) throw DescriptionError(where + ".seed: expected 0..4294967295");
    tone.seed = std::uint32_t(seed);
    return tone;
}

}  // namespace

bool ParseSoundDescriptions(const json& description, std::vector<SoundDescription>& sounds,
                            std::string& error) {
    sounds.clear();
    try {
        if (!description.is_object() || !description.contains("sounds") ||
            !description.at("sounds").is_array())
            throw DescriptionError("the description needs a \"sounds\" list");
        const json& list = description.at("sounds");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "sounds[" + std::to_string(i) + "]";
            const json& entry = list[i];
            if (!entry.is_object()) throw DescriptionError(where + ": an object is expected");
            SoundDescription sound;
            if (!entry.contains("output") || !entry.at("output").is_string())
                throw DescriptionError(where + ": missing \"output\"");
            sound.output = entry.at("output").get<std::string>();
            CheckOutput(sound.output, where);
            // Names are compared as exact text, against the sounds accepted so far.
            for (const SoundDescription& earlier : sounds)
                if (earlier.output == sound.output)
                    throw DescriptionError(where + ".output: '" + sound.output + "' is listed twice");
            sound.duration = Required(entry, "duration", where);
            if (sound.duration <= 0.0 || sound.duration > 600.0)
                throw DescriptionError(where + ".duration: expected 0..600 s");
            const double rate = Number(entry, "rate", 44100.0, where);
            // Requiring a whole number means the cast to int below loses nothing.
            if (rate < 8000.0 || rate > 192000.0 || rate != std::floor(rate))
                throw DescriptionError(where + ".rate: expected a whole number of Hz in 8000..192000");
            sound.rate = int(rate);
            if (!entry.contains("parts") || !entry.at("parts").is_array() || entry.at("parts").empty())
                throw DescriptionError(where + ": needs a non-empty \"parts\" list");
            const json& parts = entry.at("parts");
            for (std::size_t p = 0; p < parts.size(); ++p)
                sound.parts.push_back(
                    ParsePart(parts[p], sound, where + ".parts[" + std::to_string(p) + "]"));
            // Only a sound whose parts all passed gets here; it is moved, so it must not be read
            // afterwards.
            sounds.push_back(std::move(sound));
        }
    } catch (const std::exception& e) {
        // Sounds accepted before the fault are dropped too, so the caller never sees a partial
        // list. Catching std::exception also covers errors raised by the JSON library, not just
        // those thrown above.
        sounds.clear();
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace soundgen
