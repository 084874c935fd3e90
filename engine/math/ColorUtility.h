#pragma once
#include <string>

#include "engine/math/Color.h"

namespace engine {

// HTML-style colour strings.
struct ColorUtility {
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case; alpha
    // defaults to opaque) and, case-insensitively, the names red, cyan, blue, darkblue,
    // lightblue, purple, yellow, lime, fuchsia, white, silver, grey (or gray), black, orange,
    // brown, maroon, green, olive, navy, teal, aqua and magenta. Returns false and leaves
    // color unchanged for anything else.
    static bool TryParseHtmlString(const std::string& htmlString, Color& color);
    // "RRGGBB" and "RRGGBBAA": upper-case hex, no '#', channels clamped and rounded to bytes.
    static std::string ToHtmlStringRGB(Color color);
    static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace engine
