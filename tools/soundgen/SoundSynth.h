#pragma once
#include <vector>

#include "tools/soundgen/SoundDescription.h"

namespace soundgen {

// Renders a sound description into mono samples.
class SoundSynth {
public:
    // duration * rate samples, the sum of the parts. If the sum would clip it is scaled down to
    // a peak of PEAK and `normalised` is set, so a loud description never wraps or distorts.
    static std::vector<float> Render(const SoundDescription& sound, bool* normalised = nullptr);

    static constexpr float PEAK = 0.98f;
};

}  // namespace soundgen
