#pragma once
#include <cstdint>
#include <iosfwd>

#include "engine/base/Error.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

// An RGBA colour with byte channels: texture pixels. Converts implicitly to and from Color
// (bytes map to 0..1; floats are clamped to 0..1 and rounded to the nearest byte).
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    // Default-constructed pixels are transparent black, so fresh pixel buffers start clear.
    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // 0..3 are r, g, b, a; any other index throws ArgumentOutOfRangeError.
    constexpr uint8_t& operator[](int index) {
        return index == 0   ? r
               : index == 1 ? g
               : index == 2 ? b
               : index == 3 ? a
                            : throw ArgumentOutOfRangeError("Invalid Color32 index");
    }
    constexpr uint8_t operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

    // Channel by channel, rounded to the nearest byte; t clamped to [0, 1].
    static Color32 Lerp(Color32 a, Color32 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Results outside 0..255 are clamped.
    static Color32 LerpUnclamped(Color32 a, Color32 b, float t);

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
    // Writes "RGBA(r, g, b, a)" with the byte values.
    friend std::ostream& operator<<(std::ostream& out, Color32 c);

private:
    static uint8_t ToByte(float channel);
};

}  // namespace engine
