/*
 * Checks colour parsing, formatting, HSV conversion, byte conversion and arithmetic against fixed
 * expected values. The table-driven tests loop over local case structs and stream the input into
 * the failure message, so a broken row names itself. Parsed colours are compared as Color32, which
 * turns the float result into four bytes and makes the comparison exact. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"

namespace engine {
namespace {

// Short forms double each digit: in "#F80", F becomes FF (255), 8 becomes 88 (136) and 0 stays 0.
// The c in "#f80c" gives an alpha of CC, or 204. Forms without alpha digits come out opaque.
TEST(ColorUtility, ParsesEveryHexForm) {
    struct Case {
        std::string text;
        Color32 expected;
    };
    const Case cases[] = {
        {"#F80", {255, 136, 0, 255}},     {"#f80c", {255, 136, 0, 204}}, {"#1A2B3C", {26, 43, 60, 255}},
        {"#1a2b3c80", {26, 43, 60, 128}}, {"#000000", {0, 0, 0, 255}},   {"#FFFFFF00", {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        Color parsed = Color::clear;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, parsed)) << c.text;
        EXPECT_EQ(Color32(parsed), c.expected) << c.text;
    }
}

// Names follow the HTML table, so "green" is (0, 128, 0) and full green is "lime". Aqua and cyan
// are the same colour, as are fuchsia and magenta.
TEST(ColorUtility, ParsesNamedColoursInAnyCase) {
    struct Case {
        std::string name;
        Color32 expected;
    };
    const Case cases[] = {
        {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
        {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
        {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
        {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
        {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
        {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
        {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}}, {"Orange", {255, 165, 0, 255}},      {"NAVY", {0, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        Color parsed;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.name, parsed)) << c.name;
        EXPECT_EQ(Color32(parsed), c.expected) << c.name;
    }
}

TEST(ColorUtility, RefusesMalformedStringsAndLeavesTheColourAlone) {
    // Covers unsupported digit counts, a missing hash, stray spaces and unknown names. "#-12345"
    // and "#12 456" have six characters after the hash, so a length check alone would let them
    // through.
    const std::string bad[] = {"",        "#",         "#12",      "#12345",  "#1234567", "#123456789",
                               "#GGGGGG", "123456",    "FF0000",   "#12 456", "reddish",  " red",
                               "#-12345", "notacolor", "#ff00ffz", "##ff00ff"};
    for (const std::string& text : bad) {
        // Four distinct components make even a partial write by a failed parse visible.
        Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, untouched)) << '"' << text << '"';
        EXPECT_EQ(untouched, Color(0.1f, 0.2f, 0.3f, 0.4f)) << '"' << text << '"';
    }
}

TEST(ColorUtility, WritesUpperCaseHexWithoutHash) {
    // 0.5 * 255 is 127.5, which rounds to 128, or 80 in hex. Out-of-range channels clamp first, so
    // 2 gives FF and -1 gives 00.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1.0f, 0.5f, 0.0f)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0.1f, 0.2f, 0.31f, 0.4f)), "1A334F66");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(2.0f, -1.0f, 0.0f, 1.0f)), "FF0000FF");
    Color parsed;
    std::string html = ColorUtility::ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f));
    // The writer emits no hash but the parser demands one. insert changes html in place and
    // returns it, so the parser sees "#336699CC".
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(html.insert(0, 1, '#'), parsed));
    EXPECT_EQ(Color32(parsed), Color32(Color(0.2f, 0.4f, 0.6f, 0.8f)));
}

// Hue is a fraction of a full turn. Greys have no hue or saturation and report 0 for both. Red
// with a little blue lies just below a full turn, at 1 - 0.2 / 6, instead of going negative.
TEST(Color, HSVRoundTripsAndNamesTheHues) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    const Case cases[] = {
        {Color::red, 0.0f, 1.0f, 1.0f},
        {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::white, 0.0f, 0.0f, 1.0f},
        {Color::black, 0.0f, 0.0f, 0.0f},
        {Color(0.5f, 0.25f, 0.5f), 5.0f / 6.0f, 0.5f, 0.5f},
        {Color(1.0f, 0.0f, 0.2f), 1.0f - 0.2f / 6.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb) << c.rgb;
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red);  // hue wraps
    // The last argument decides whether a value above 1 survives: true keeps 2, false cuts it to
    // 1.
    EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f, true), Color(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f, false), Color::red);
}

TEST(Color, Color32ConversionRoundsAndClamps) {
    EXPECT_EQ(Color32(Color(0.5f, 1.5f, -0.5f, 1.0f)), Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32(Color(0.2f, 0.0f, 1.0f, 0.0f)), Color32(51, 0, 255, 0));
    // Each byte must survive the trip through float; truncating instead of rounding could lose one
    // step. The counter is an int because a uint8_t would wrap at 255 and the loop would not end.
    for (int value = 0; value < 256; ++value) {
        auto byte = static_cast<uint8_t>(value);
        Color32 original(byte, byte, byte, byte);
        ASSERT_EQ(Color32(Color(original)), original) << value;
    }
    // 127.5 rounds up to 128 here too, and t = 4 is clamped to 1 below.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(128, 50, 5, 128));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 4.0f),
              Color32(255, 100, 10, 255));
}

TEST(Color, ArithmeticLerpAndGreyscale) {
    // Multiplication includes alpha, for a colour and for a scalar factor alike.
    EXPECT_EQ(Color::red * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_NEAR(Color::white.grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::green.grayscale(), 0.587f, 1e-6f);
    EXPECT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
    Color c(0.3f, 0.6f, 0.9f, 0.5f);
    EXPECT_EQ(c.linear().gamma(), c);
    // Only the colour channels are converted; alpha passes through unchanged.
    EXPECT_EQ(c.linear().a, 0.5f);
    EXPECT_EQ(Color().a, 1.0f);
    std::ostringstream out;
    // Color32 channels must print as numbers; streaming a raw uint8_t would write a character.
    out << Color(1, 0.5f, 0, 1) << ' ' << Color32(1, 2, 3, 4);
    EXPECT_EQ(out.str(), "RGBA(1, 0.5, 0, 1) RGBA(1, 2, 3, 4)");
}

}  // namespace
}  // namespace engine
