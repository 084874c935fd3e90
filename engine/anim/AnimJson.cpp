/*
 * Reads asset files into JSON and gives the animation readers checked access to object members.
 * Faults take two forms: ReadJsonFile returns false with a message, while the member helpers throw
 * reflect::FieldError and so need a caller that catches it. AnimationClip::LoadFile and FromJson
 * use both.
 */
#include "engine/anim/AnimJson.h"

#include <fstream>
#include <sstream>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/reflect/Codec.h"

namespace engine::anim {

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream file(data::AssetLoaders::FullPath(path), std::ios::binary);
    if (!file) {
        error = "file not found: " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Depth is checked on the raw text, so a document that nests too deeply is refused before
    // parse builds a tree from it.
    if (std::string why = JsonDepthError(text.str()); !why.empty()) {
        error = path + ": " + why;
        return false;
    }
    try {
        // `out` is assigned only after the whole text has parsed, so a failed read leaves it as it
        // was.
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        error = path + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

void CheckKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed,
               const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == key;
        if (known) continue;
        std::string message = where + ": unknown key \"" + it.key() + "\"";
        // Strict mode stops at the first unknown key; otherwise the loop goes on and each unknown
        // key gets its own warning.
        if (data::SceneLoader::strictFields) throw reflect::FieldError(message);
        Log::Warning(message);
    }
}

float NumberOr(const nlohmann::json& object, const char* key, float fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    // Only an absent key takes the fallback. An explicit null is present but not a number, so it
    // throws.
    if (!it->is_number()) throw reflect::FieldError(where + ": \"" + key + "\" must be a number");
    return it->get<float>();
}

bool BoolOr(const nlohmann::json& object, const char* key, bool fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw reflect::FieldError(where + ": \"" + key + "\" must be true or false");
    return it->get<bool>();
}

std::string StringOr(const nlohmann::json& object, const char* key, const std::string& fallback,
                     const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) throw reflect::FieldError(where + ": \"" + key + "\" must be a string");
    return it->get<std::string>();
}

}  // namespace engine::anim
