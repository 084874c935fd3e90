/*
 * Adds each part of a description into one shared mono float buffer. For every sample, Render
 * multiplies the part's volume, the gain from Envelope and the value from Oscillator, whose phase
 * and noise state start afresh for each part. The peak is measured only after all parts are in,
 * because overlapping parts can exceed 1 together when none does alone.
 */
#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

float Oscillator(Wave wave, double phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return float(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle:
            return float(1.0 - 4.0 * std::abs(phase - 0.5));
        case Wave::Saw:
            return float(2.0 * phase - 1.0);
        case Wave::Noise:
            // A fixed LCG, so the same description always writes the same file.
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 run from 0 to just below 2, so the result lies from
            // -1 to just below 1.
            return float(noise >> 8) / float(1u << 23) - 1.0f;
    }
    return 0.0f;
}

// 0..1 gain at `t` seconds into a part: linear attack and release, shortened in proportion
// when together they exceed the part.
double Envelope(const TonePart& part, double t) {
    double attack = part.attack, release = part.release;
    if (attack + release > part.length) {
        // Attack 0.005 and release 0.01 in a part of 0.006 s give a scale of 0.4, hence 0.002 and
        // 0.004.
        const double scale = part.length / (attack + release);
        attack *= scale;
        release *= scale;
    }
    double gain = 1.0;
    if (attack > 0.0 && t < attack) gain = t / attack;
    const double untilEnd = part.length - t;
    if (release > 0.0 && untilEnd < release) gain = std::min(gain, untilEnd / release);
    return std::clamp(gain, 0.0, 1.0);
}

}  // namespace

std::vector<float> SoundSynth::Render(const SoundDescription& sound, bool* normalised) {
    const std::size_t total = std::size_t(std::llround(sound.duration * sound.rate));
    std::vector<float> samples(total, 0.0f);
    for (const TonePart& part : sound.parts) {
        const std::size_t first = std::size_t(std::llround(part.start * sound.rate));
        const std::size_t count = std::size_t(std::llround(part.length * sound.rate));
        // Cuts a part that runs past the sound's end; one starting after the end adds nothing.
        const std::size_t last = std::min(total, first + count);
        double phase = 0.0;
        std::uint32_t noise = part.seed;
        for (std::size_t i = first; i < last; ++i) {
            const double t = double(i - first) / sound.rate;
            const double frequency = part.freq + (part.freqEnd - part.freq) * (t / part.length);
            samples[i] += float(part.volume * Envelope(part, t)) * Oscillator(part.wave, phase, noise);
            // Summing the phase keeps the wave continuous while the frequency glides; the wrap to
            // 0..1 is needed by the square, triangle and saw formulas.
            phase += frequency / sound.rate;
            phase -= std::floor(phase);
        }
    }
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (normalised) *normalised = peak > 1.0f;
    if (peak > 1.0f)
        for (float& s : samples) s *= PEAK / peak;
    return samples;
}

}  // namespace soundgen
