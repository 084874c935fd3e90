#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include "engine/base/Time.h"

namespace engine {

// Scalar helpers with the usual game-engine semantics (see engine/math/Units.h). Angles are
// degrees except in the trigonometric functions, which take and return radians.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive float (a denormal), not the machine epsilon.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    template <class T>
    requires std::is_arithmetic_v<T>
    static constexpr T Abs(T value) { return value < T(0) ? -value : value; }
    // Mixed argument types give their common type, so Max(0, someFloat) is a float.
    template <class A, class B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static constexpr std::common_type_t<A, B> Min(A a, B b) {
        using T = std::common_type_t<A, B>;
        return T(a) < T(b) ? T(a) : T(b);
    }
    template <class A, class B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static constexpr std::common_type_t<A, B> Max(A a, B b) {
        using T = std::common_type_t<A, B>;
        return T(a) > T(b) ? T(a) : T(b);
    }
    // An empty list gives 0.
    template <class T>
    static constexpr T Min(std::initializer_list<T> values) {
        return values.size() == 0 ? T(0) : std::min(values);
    }
    template <class T>
    static constexpr T Max(std::initializer_list<T> values) {
        return values.size() == 0 ? T(0) : std::max(values);
    }
    template <class V, class L, class H>
    requires std::is_arithmetic_v<V> && std::is_arithmetic_v<L> && std::is_arithmetic_v<H>
    static constexpr std::common_type_t<V, L, H> Clamp(V value, L min, H max) {
        using T = std::common_type_t<V, L, H>;
        if (T(value) < T(min)) return T(min);
        if (T(value) > T(max)) return T(max);
        return T(value);
    }
    static constexpr float Clamp01(float value) {
        return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    }

    // t is clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp between angles in degrees the short way round; the result is not wrapped.
    static float LerpAngle(float a, float b, float t);
    // Moves current towards target by at most maxDelta; a negative maxDelta moves away.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // MoveTowards for angles in degrees, the short way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // The shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Hermite interpolation from..to with t clamped to [0, 1].
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // A critically damped spring towards target that never overshoots it. smoothTime is
    // roughly the seconds to arrive; currentVelocity (units per second) is the caller's state
    // between calls. A deltaTime of 0 leaves everything unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = Time::deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed = Infinity, float deltaTime = Time::deltaTime);

    // Wraps t into [0, length); 0 when length is not positive.
    static float Repeat(float t, float length);
    // Bounces t between 0 and length.
    static float PingPong(float t, float length);
    // Equal within a relative tolerance of 1e-6, or a few denormals near zero.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Halves round to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0.
    static float Round(float f);
    static int RoundToInt(float f);
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // Smooth 2D gradient noise in [0, 1], the same for the same input on every run.
    static float PerlinNoise(float x, float y);

    // The smallest power of two >= value (0 for values <= 0).
    static int NextPowerOfTwo(int value);
    // The nearest power of two; ties go up (0 for values <= 0).
    static int ClosestPowerOfTwo(int value);
    // False for 0 and negative values.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

    // The sRGB transfer curve, for one channel.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};

}  // namespace engine
