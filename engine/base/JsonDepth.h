#pragma once
#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of lists and objects accepted in a JSON file from outside (scenes, templates,
// scripts, the catalogue, preferences, animator files). Copying, printing or walking a parsed
// document recurses once per level, so a deeper file could overflow the stack.
constexpr int MAX_JSON_DEPTH = 1024;

// Empty when no list or object in `text` nests deeper than `maxDepth`, else the reason to
// report. Scans the text without parsing it, so it is safe to call on any input first.
std::string JsonDepthError(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

}  // namespace engine
