/*
 * Draws numbers from one shared Mersenne Twister that starts from a fixed seed. Both ranges and
 * value() go through NextUInt, so they advance the same sequence.
 */
#include "engine/base/Random.h"

#include <random>

#include "engine/base/Statics.h"

namespace engine {
namespace {
constexpr uint32_t DEFAULT_SEED = 12345u;
struct RandomState {
    std::mt19937 engine{DEFAULT_SEED};
    uint32_t seed = DEFAULT_SEED;
};
RandomState& State() {
    static RandomState state;
    return state;
}
}  // namespace

ENGINE_STATICS_RESET(Random) { Random::InitState(DEFAULT_SEED); }

uint32_t Random::NextUInt() { return State().engine(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can overflow int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // For a span of 10, limit is 4294967290, so the six highest draws are rejected and one call
    // may consume several draws.
    uint64_t draw;
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return int(int64_t(minInclusive) + int64_t(draw % span));
}

// The divisor is the largest draw, which is what makes 1 reachable.
float Random::value() { return float(double(NextUInt()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

void Random::InitState(uint32_t seed) {
    State().seed = seed;
    State().engine.seed(seed);
}

uint32_t Random::seed() { return State().seed; }

}  // namespace engine
