/*
 * Reads colours from "#" hex text or a fixed list of names, and writes them as hex digits.
 * Everything passes through Color32, so both directions work in whole bytes.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/math/Color32.h"

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Names must be lowercase, because the lookup folds only the caller's text. Some values differ
// from the Color constants: "green" here is (0, 128, 0), while "lime" is full green.
constexpr std::array<NamedColor, 23> NAMED_COLORS{{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds ASCII capitals in a only; b must already be lowercase.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char ca = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (ca != b[i]) return false;
    }
    return true;
}

// Takes 3, 4, 6 or 8 digits without the "#", and writes out only on success. Alpha stays 255 when
// the text has none.
bool ParseHex(std::string_view digits, Color32& out) {
    for (char c : digits)
        if (HexDigit(c) < 0) return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    if (digits.size() == 3 || digits.size() == 4) {
        // Short forms repeat each digit: "#F80" is "#FF8800".
        for (size_t i = 0; i < digits.size(); ++i)
            channels[i] = static_cast<uint8_t>(HexDigit(digits[i]) * 17);
    } else if (digits.size() == 6 || digits.size() == 8) {
        for (size_t i = 0; i < digits.size() / 2; ++i)
            channels[i] = static_cast<uint8_t>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    } else {
        return false;
    }
    out = Color32(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Writes two uppercase digits per channel, high half first, in r, g, b, a order: 165 becomes "A5".
std::string ToHex(Color32 c, bool withAlpha) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        text += DIGITS[c[i] >> 4];
        text += DIGITS[c[i] & 15];
    }
    return text;
}

}  // namespace

// On failure color keeps its old value. Text starting with "#" is tried only as hex, and spaces
// are not trimmed, so " red" fails.
bool ColorUtility::TryParseHtmlString(const std::string& htmlString, Color& color) {
    std::string_view text = htmlString;
    Color32 parsed;
    if (!text.empty() && text[0] == '#') {
        if (!ParseHex(text.substr(1), parsed)) return false;
        color = parsed;
        return true;
    }
    for (const NamedColor& named : NAMED_COLORS) {
        if (EqualsIgnoreCase(text, named.name)) {
            color = named.value;
            return true;
        }
    }
    return false;
}

// The result has no leading "#", which callers must add before parsing it back. Channels are
// clamped, so 2.0 is written as "FF", and alpha is dropped.
std::string ColorUtility::ToHtmlStringRGB(Color color) {
    return ToHex(Color32(color), false);
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    return ToHex(Color32(color), true);
}

}  // namespace engine
