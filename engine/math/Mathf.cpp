/*
 * Folds scalars into periods, steers angles, rounds, makes lattice noise and converts sRGB
 * channels. The angle functions are layered: Repeat folds a difference into one turn, DeltaAngle
 * makes that the short signed way, and the Lerp, MoveTowards and SmoothDamp variants apply it to
 * the current angle, so results may leave [0, 360). PerlinNoise goes from cell index to hash,
 * gradient and blend.
 */
#include "engine/math/Mathf.h"

#include <cstdint>

#include "engine/math/SmoothDampStep.h"

namespace engine {

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor rather than truncation makes negative t wrap upwards: Repeat(-30, 360) is -30 + 360 =
    // 330.
    float wrapped = t - std::floor(t / length) * length;
    // A tiny negative t rounds up to length itself; that is the same place as 0.
    return (wrapped >= length || wrapped < 0.0f) ? 0.0f : wrapped;
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference 340 becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns the caller's target itself: 350 to 10 with a maxDelta of 30 gives 10, not 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    return detail::SmoothDampStep(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime,
                                  [](float a, float b) { return a * b; });
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Restates target within half a turn of current, so the spring takes the short way: from 350,
    // a target of 10 becomes 370.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// nearbyint follows the default rounding mode, round-half-to-even.
float Mathf::Round(float f) {
    return std::nearbyint(f);
}

int Mathf::RoundToInt(float f) {
    return static_cast<int>(std::nearbyint(f));
}

namespace {

uint32_t LatticeHash(uint32_t x, uint32_t y) {
    // Unsigned overflow wraps by definition. The shifts below carry high bits down, which matters
    // because Gradient reads only the low three.
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Has zero slope and curvature at 0 and 1, so neighbouring noise cells join without creases.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of one of eight fixed gradients with the offset from its lattice corner.
float Gradient(uint32_t hash, float dx, float dy) {
    switch (hash & 7u) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

// Negative cells stay consecutive modulo 2^32: -1 becomes 4294967295, whose + 1 neighbour is 0.
uint32_t LatticeIndex(double floored) {
    // Wraps far-away coordinates instead of overflowing.
    return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(floored, 4294967296.0)));
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    double fx = std::floor(static_cast<double>(x));
    double fy = std::floor(static_cast<double>(y));
    float dx = static_cast<float>(x - fx);
    float dy = static_cast<float>(y - fy);
    uint32_t ix = LatticeIndex(fx);
    uint32_t iy = LatticeIndex(fy);
    // At whole-number coordinates the offsets and fades are 0, so the result is exactly 0.5.
    float n00 = Gradient(LatticeHash(ix, iy), dx, dy);
    float n10 = Gradient(LatticeHash(ix + 1, iy), dx - 1.0f, dy);
    float n01 = Gradient(LatticeHash(ix, iy + 1), dx, dy - 1.0f);
    float n11 = Gradient(LatticeHash(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);
    float u = Fade(dx);
    float v = Fade(dy);
    float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // n stays within [-1, 1] for these gradients.
    return Clamp01(0.5f + 0.5f * n);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30;  // the largest that fits
    // Subtracting 1 first keeps exact powers: 8 gives 7, then 8; 9 gives 8, smeared to 15, then
    // 16.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int next = NextPowerOfTwo(value);
    int previous = next >> 1;
    if (next < value) return next;  // beyond the largest power that fits
    // For 5 the gaps to 4 and 8 are 1 and 3, giving 4; for 6 they tie and 8 wins.
    return (value - previous < next - value) ? previous : next;
}

float Mathf::GammaToLinearSpace(float value) {
    // Negative values take this linear branch too, so pow is not given a negative base.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
