#pragma once
#include <cstdint>

namespace engine {

// The app's one random generator: every draw of the whole app advances the same sequence,
// so a seed reproduces a run. Main thread only.
class Random {
public:
    // Integers in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Floats in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();
    static void InitState(uint32_t seed);
    static uint32_t seed();
    // Raw 32 random bits (for distributions built elsewhere).
    static uint32_t NextUInt();
};

}  // namespace engine
