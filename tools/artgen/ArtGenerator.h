#pragma once
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace artgen {

// Turns art descriptions (`*.art.json`, format in tools/README.md) into PNG files. Shapes are drawn
// from signed distances, so every edge is anti-aliased; coordinates are pixels with the origin at
// the image's bottom-left corner, y up, like every engine image (engine/math/Units.h).
class ArtGenerator {
public:
    // Renders one entry of "images". On a malformed entry returns nothing and sets `error` to a
    // message naming the shape and the field.
    static std::optional<engine::Image> Render(const nlohmann::json& image, std::string* error);

    // Reads a description file and writes each image (and its "settings" sidecar, `<output>.json`)
    // under `outDataDir`, each file whole or not at all. A broken image is reported in `errors` and
    // skipped; the others are still written. Returns true when every image was written.
    static bool Generate(const std::string& descriptionPath, const std::string& outDataDir,
                         std::vector<std::string>* written, std::vector<std::string>* errors);
};

}  // namespace artgen
