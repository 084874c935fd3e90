/*
 * Reads the optional JSON settings beside an image, starting from the defaults and overwriting one
 * key at a time. A missing file silently gives the defaults, and an unreadable or malformed one
 * gives them with a logged error. A bad value costs only its own key, since the loop reports it
 * and moves on.
 */
#include "engine/render/TextureImportSettings.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

TextureImportSettings TextureImportSettings::ReadBeside(const std::string& imagePath) {
    TextureImportSettings settings;
    // The suffix is added to the full name, so "hero.png" looks for "hero.png.json".
    const std::string file = imagePath + ".json";
    if (!Files::Exists(file)) return settings;
    auto text = Files::ReadAllText(file);
    if (!text) {
        Log::Error("Texture settings " + file + ": cannot be read; using defaults");
        return settings;
    }
    // The false argument turns off parse exceptions; broken text gives a discarded value, which
    // the object check below rejects.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("Texture settings " + file + ": not a JSON object; using defaults");
        return settings;
    }
    auto bad = [&](const std::string& key, const char* expected) {
        Log::Error("Texture settings " + file + ": \"" + key + "\" " + expected + "; using the default");
    };
    // Checks every element before writing any, so `out` is filled completely or not at all. An
    // array of the wrong length fails as well.
    auto numbers = [](const nlohmann::json& v, size_t count, float* out) {
        if (!v.is_array() || v.size() != count) return false;
        for (size_t i = 0; i < count; ++i) {
            if (!v[i].is_number()) return false;
        }
        for (size_t i = 0; i < count; ++i) out[i] = v[i].get<float>();
        return true;
    };
    for (const auto& [key, value] : json.items()) {
        if (key == "pixelsPerUnit") {
            // The type test must come first, because get throws on a value that is not a number.
            // Zero is refused along with negatives, since sizes are divided by this value.
            if (value.is_number() && value.get<float>() > 0.0f)
                settings.pixelsPerUnit = value.get<float>();
            else
                bad(key, "must be a positive number");
        } else if (key == "pivot") {
            float f[2];
            // Only the shape is checked: a pivot such as [1.5, -0.2], outside the image, is
            // accepted.
            if (numbers(value, 2, f))
                settings.pivot = {f[0], f[1]};
            else
                bad(key, "must be [x, y]");
        } else if (key == "border") {
            float f[4];
            // `f` is uninitialised until `numbers` succeeds, so that call has to stay ahead of the
            // sign tests.
            if (numbers(value, 4, f) && f[0] >= 0 && f[1] >= 0 && f[2] >= 0 && f[3] >= 0) {
                settings.border = {f[0], f[1], f[2], f[3]};
            } else {
                bad(key, "must be [left, bottom, right, top] pixels");
            }
        } else if (key == "filter") {
            // A value that is not a string matches none of the names and ends in the same error.
            // Names are case-sensitive, so "point" is refused.
            const std::string s = value.is_string() ? value.get<std::string>() : "";
            if (s == "Point")
                settings.filter = FilterMode::Point;
            else if (s == "Bilinear")
                settings.filter = FilterMode::Bilinear;
            else if (s == "Trilinear")
                settings.filter = FilterMode::Trilinear;
            else
                bad(key, "must be Point, Bilinear or Trilinear");
        } else if (key == "wrap") {
            const std::string s = value.is_string() ? value.get<std::string>() : "";
            if (s == "Clamp")
                settings.wrap = WrapMode::Clamp;
            else if (s == "Repeat")
                settings.wrap = WrapMode::Repeat;
            else
                bad(key, "must be Clamp or Repeat");
        } else if (key == "readable") {
            if (value.is_boolean())
                settings.readable = value.get<bool>();
            else
                bad(key, "must be true or false");
        } else if (key == "mipmaps") {
            if (value.is_boolean())
                settings.mipmaps = value.get<bool>();
            else
                bad(key, "must be true or false");
        } else {
            // An unknown key, such as a misspelt one, is only a warning, and the remaining keys
            // still apply.
            Log::Warning("Texture settings " + file + ": unknown key \"" + key + "\" ignored");
        }
    }
    return settings;
}

}  // namespace engine
