/*
 * Turns normalised time into an eased value and maps eases to and from their names. EvaluateEase
 * clamps t before it picks a formula, so the helper curves can count on 0 to 1, and Or replaces
 * unset parameters with the defaults of the chosen family. One table feeds both name lookups and
 * the enum registration, so a new ease needs an enumerator, a table row and a switch case.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Error.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::tween {
namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float HALF_PI = PI / 2.0f;
constexpr float DEFAULT_OVERSHOOT = 1.70158f;
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float ELASTIC_IN_OUT_PERIOD = 0.45f;

struct EaseEntry {
    Ease ease;
    const char* name;
};
// The names are string literals that live as long as the program, so EaseName can return views of
// them.
constexpr EaseEntry EASE_NAMES[] = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"},
    {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
};

// NaN marks an unset parameter and compares unequal even to itself, hence isnan. Zero and negative
// values count as real arguments.
float Or(float value, float fallback) {
    return std::isnan(value) ? fallback : value;
}

// Four parabolic arcs that meet at 1. As n is d squared, the first gives 7.5625 / 7.5625 = 1 at t
// = 1 / 2.75, and the second gives 0.25 + 0.75 = 1 there. Changing n, d or one offset alone opens
// a jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic: the phase shift s keeps the curve through 0 and 1 for any amplitude >= 1.
float ElasticShift(float amplitude, float period) {
    // asin is defined only up to 1, hence the separate case. At amplitude 1 both forms agree:
    // asin(1) is half pi, which gives period / 4.
    return amplitude <= 1.0f ? period / 4.0f : period / (2.0f * PI) * std::asin(1.0f / amplitude);
}

float InElastic(float t, float amplitude, float period) {
    // The decaying factor is still 2^-10, about 0.001, at t = 0, so the formula alone can miss 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    amplitude = std::max(amplitude, 1.0f);
    const float s = ElasticShift(amplitude, period);
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * PI / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    amplitude = std::max(amplitude, 1.0f);
    const float s = ElasticShift(amplitude, period);
    // At t = 0 the shift makes the sine -1 / amplitude, so the product is -1 and the curve starts
    // at 0.
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * PI / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    amplitude = std::max(amplitude, 1.0f);
    const float s = ElasticShift(amplitude, period);
    // Maps the halves to [-1, 0) and [0, 1]. At the middle the sine is -1 / amplitude, so both
    // branches meet at 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f)
        return -0.5f * amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * PI / period);
    return 0.5f * amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * PI / period) + 1.0f;
}

// Shapes one leg between two waypoints, u being the progress inside it. The shapes all keep 0 and
// 1 fixed, so neighbouring legs join; plain Flash takes the default branch.
float FlashShape(Ease ease, float u) {
    switch (ease) {
        case Ease::InFlash:
            return u * u;
        case Ease::OutFlash:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case Ease::InOutFlash:
            return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        default:
            return u;
    }
}

// Waypoints 0, 1, 0, 1 ... end at 1 for an odd count; the inner ones are pulled towards that
// final value by the power, so flashes fade in or out over time.
float FlashEase(Ease ease, float t, float flashes, float power) {
    // Halves round away from zero, so 2.5 flashes become 3. The minimum of 1 also keeps the
    // division by count valid.
    const int count = std::max(1, int(std::lround(Or(flashes, 1.0f))));
    power = std::clamp(Or(power, 0.0f), -1.0f, 1.0f);
    const float last = float(count % 2);
    auto waypoint = [&](int k) {
        if (k <= 0) return 0.0f;
        if (k >= count) return last;
        const float raw = float(k % 2);
        const float x = float(k) / float(count);
        // With count 4 and power 1, last is 0 and the peaks at k = 1 and k = 3 get strengths 0.75
        // and 0.25, so the flashes fade; power -1 swaps the two. Waypoints already equal to last
        // do not move.
        const float strength = power >= 0.0f ? 1.0f - power * x : 1.0f + power * (1.0f - x);
        return last + (raw - last) * strength;
    };
    const float scaled = t * float(count);
    // At t = 1 scaled equals count, one past the last segment; the cap keeps that segment with u =
    // 1, which yields last.
    const int segment = std::min(int(scaled), count - 1);
    const float u = scaled - float(segment);
    const float a = waypoint(segment);
    const float b = waypoint(segment + 1);
    return a + (b - a) * FlashShape(ease, u);
}

}  // namespace

bool IsValidEase(Ease ease) {
    // Relies on consecutive enumerators with Linear first and InOutFlash last; an ease added after
    // InOutFlash needs this bound moved.
    return int(ease) >= int(Ease::Linear) && int(ease) <= int(Ease::InOutFlash);
}

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        // The two halves must meet at 0.5: from the left 4 * 0.125 = 0.5, and from the right u =
        // -1 gives 0.5 * -1 + 1 = 0.5. The factors 8 and 16 do the same for the quartic and
        // quintic.
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            // The even power loses the sign of u, so it is subtracted; the odd powers of OutCubic
            // and OutQuint stay negative and are added.
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f + 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            // The power alone would give about 0.001 at t = 0. OutExpo and InOutExpo pin their
            // ends for the same reason.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // The clamp on t keeps the value under the root from going negative, which would yield
            // NaN.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t, Or(overshootOrAmplitude, 1.0f), Or(period, ELASTIC_PERIOD));
        case Ease::OutElastic:
            return OutElastic(t, Or(overshootOrAmplitude, 1.0f), Or(period, ELASTIC_PERIOD));
        case Ease::InOutElastic:
            return InOutElastic(t, Or(overshootOrAmplitude, 1.0f), Or(period, ELASTIC_IN_OUT_PERIOD));
        case Ease::InBack: {
            const float s = Or(overshootOrAmplitude, DEFAULT_OVERSHOOT);
            // Negative while t is below s / (s + 1), about 0.63 by default: t = 0.5 gives 0.25 *
            // (1.35079 - 1.70158), about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            const float s = Or(overshootOrAmplitude, DEFAULT_OVERSHOOT);
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s = Or(overshootOrAmplitude, DEFAULT_OVERSHOOT) * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashEase(ease, t, overshootOrAmplitude, period);
    }
    // Each enumerator has a case that returns, so only a value cast from outside the enumeration
    // gets here.
    throw ArgumentOutOfRangeError("unknown ease " + std::to_string(int(ease)));
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& entry : EASE_NAMES) {
        if (name == entry.name) return entry.ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& entry : EASE_NAMES) {
        if (entry.ease == ease) return entry.name;
    }
    return {};
}

namespace {
// Registers the enumerators' own integer values, so reordering the enum changes the numbers.
std::vector<std::pair<std::string, int>> EaseMembers() {
    std::vector<std::pair<std::string, int>> members;
    for (const auto& entry : EASE_NAMES) members.emplace_back(entry.name, int(entry.ease));
    return members;
}
}  // namespace

ENGINE_REFLECT_ENUM(Ease, "engine.Ease", EaseMembers());

}  // namespace engine::tween
