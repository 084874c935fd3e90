#pragma once
#include <iosfwd>

#include "engine/base/Error.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

// An RGBA colour with float channels, nominally 0..1 (HDR values may exceed 1), in gamma
// space unless a name says linear. Converts implicitly to and from Vector4 (r, g, b, a).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Default-constructed colours are opaque black.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color white;
    static const Color black;
    // (1, 0.92, 0.016): the warm yellow games expect rather than pure (1, 1, 0).
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    // Transparent black.
    static const Color clear;

    // 0..3 are r, g, b, a; any other index throws ArgumentOutOfRangeError.
    constexpr float& operator[](int index) {
        return index == 0   ? r
               : index == 1 ? g
               : index == 2 ? b
               : index == 3 ? a
                            : throw ArgumentOutOfRangeError("Invalid Color index");
    }
    constexpr float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // The largest of r, g and b.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // This colour read as linear and converted to gamma space (sRGB curve; alpha unchanged).
    Color gamma() const;
    // This colour read as gamma space and converted to linear (sRGB curve; alpha unchanged).
    Color linear() const;

    // t clamped to [0, 1].
    static constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Hue, saturation and value, each in [0, 1] (hue 0 is red, 1/3 green, 2/3 blue).
    static void RGBToHSV(Color rgbColor, float& h, float& s, float& v);
    // Opaque colour from hue, saturation and value in [0, 1]; hue wraps. With hdr false the
    // channels are clamped to [0, 1]; with hdr true a value above 1 brightens past 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channel by channel (tinting).
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    constexpr Color& operator+=(Color y) { return *this = *this + y; }
    constexpr Color& operator-=(Color y) { return *this = *this - y; }
    constexpr Color& operator*=(Color y) { return *this = *this * y; }
    constexpr Color& operator*=(float d) { return *this = *this * d; }
    // Approximate, as Vector4 compares.
    friend constexpr bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
    // Writes "RGBA(r, g, b, a)".
    friend std::ostream& operator<<(std::ostream& out, Color c);
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
