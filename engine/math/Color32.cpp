/*
 * Float-to-byte conversion, interpolation and printing for byte colours.
 */
#include "engine/math/Color32.h"

#include <cmath>
#include <ostream>

namespace engine {

// Out-of-range values are settled before the cast, so the product stays within a byte: 0.2 becomes
// 51.
uint8_t Color32::ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN included
    if (channel >= 1.0f) return 255;
    return static_cast<uint8_t>(Mathf::RoundToInt(channel * 255.0f));
}

Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t) {
    auto channel = [t](uint8_t from, uint8_t to) {
        // Computed in float and clamped before narrowing, so extrapolation cannot wrap: 200 to 250
        // at t = 2 gives 300, stored as 255.
        float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        return static_cast<uint8_t>(Mathf::Clamp(Mathf::RoundToInt(value), 0, 255));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// The int casts print numbers; a uint8_t would be written as a character.
std::ostream& operator<<(std::ostream& out, Color32 c) {
    return out << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

}  // namespace engine
