#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sampler.h"

namespace engine {

// The optional settings file beside an image (`<file>.json`, written by tools/artgen):
// {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t], "filter": "Bilinear",
//  "readable": true, "wrap": "Clamp", "mipmaps": false}. Every key is optional.
struct TextureImportSettings {
    float pixelsPerUnit = 100.0f;            // texture pixels per world unit of the full-texture sprite
    Vector2 pivot{0.5f, 0.5f};               // normalised, 0..1 from the bottom-left
    Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};  // pixels: left, bottom, right, top
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool readable = true;  // false: GetPixels and friends refuse (engine code still reads)
    bool mipmaps = false;

    // Reads `<imagePath>.json` when it exists (imagePath as given to Files, i.e. a full path).
    // A broken file or value logs an error naming the file and keeps the defaults for that key.
    static TextureImportSettings ReadBeside(const std::string& imagePath);
};

}  // namespace engine
