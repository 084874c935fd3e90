/*
 * Expands numbered placeholders in one left-to-right pass over the pattern. Argument text goes
 * straight to the output and is not scanned again, so braces inside an argument stay as they are.
 */
#include "engine/base/Format.h"

namespace engine::detail {

std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            size_t close = pattern.find('}', i);
            size_t index = 0;
            // Needs at least one character between the braces, so "{}" is copied as written.
            bool digits = close != std::string_view::npos && close > i + 1;
            for (size_t k = i + 1; digits && k < close; ++k) {
                if (pattern[k] < '0' || pattern[k] > '9') digits = false;
                else index = index * 10 + size_t(pattern[k] - '0');
            }
            if (digits && index < args.size()) {
                out += args[index];
                // Lands on the closing brace, which the loop's ++i then steps past.
                i = close;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine::detail
