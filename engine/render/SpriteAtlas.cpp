/*
 * Holds named sprites that share one texture and builds them from a JSON file. LoadFile parses the
 * file, loads the texture through the asset loaders, checks each entry and passes it to Add, which
 * cuts the sprite with Sprite::Make. One bad entry rejects the whole atlas: the error names the
 * file and the entry's position, and the partly built atlas is released on return. SetTexture has
 * to come before Add, which dereferences the texture.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/data/AssetLoaders.h"
#include "engine/platform/Files.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Sprite* SpriteAtlas::GetSprite(const std::string& spriteName) const {
    // The temporary share ends here, so the raw pointer relies on the atlas still owning the
    // sprite.
    return FindShared(spriteName).get();
}

std::shared_ptr<Sprite> SpriteAtlas::FindShared(const std::string& spriteName) const {
    // The first match wins; a later sprite with the same name can be reached only through
    // GetSprites.
    for (const auto& sprite : sprites_) {
        if (sprite->name == spriteName) return sprite;
    }
    return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
    std::vector<Sprite*> out;
    for (const auto& sprite : sprites_) out.push_back(sprite.get());
    return out;
}

Sprite& SpriteAtlas::Add(const std::string& spriteName, Rect rect, Vector2 normalizedPivot,
                         float pixelsPerUnit, Vector4 border) {
    auto sprite = Sprite::Make(*texture_, rect, normalizedPivot, pixelsPerUnit, border);
    // Make has named the sprite after its texture, so the real name must be set afterwards.
    sprite->name = spriteName;
    sprites_.push_back(sprite);
    return *sprite;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& path, std::string& error) {
    auto text = Files::ReadAllText(data::AssetLoaders::FullPath(path));
    if (!text) {
        error = "atlas file not found: " + path;
        return nullptr;
    }
    // With exceptions turned off, broken JSON gives a discarded value. That is not an object, so
    // syntax errors end in the same message as a missing texture.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("texture") || !json["texture"].is_string()) {
        error = path + ": expected {\"texture\": \"path.png\", \"sprites\": [...]}";
        return nullptr;
    }
    auto texture = std::dynamic_pointer_cast<Texture2D>(
        data::AssetLoaders::Load(json["texture"].get<std::string>(), typeid(Texture2D), error));
    if (!texture) {
        // Puts the atlas path in front of the loader's own reason.
        error = path + ": " + error;
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = path;
    atlas->SetTexture(texture);
    float ppu = texture->importSettings().pixelsPerUnit;
    if (json.contains("pixelsPerUnit")) {
        // The type is tested first because get<float>() throws on a string.
        if (!json["pixelsPerUnit"].is_number() || json["pixelsPerUnit"].get<float>() <= 0.0f) {
            error = path + ": \"pixelsPerUnit\" must be a positive number";
            return nullptr;
        }
        ppu = json["pixelsPerUnit"].get<float>();
    }
    // A missing list is not an error and gives an atlas with no sprites.
    const nlohmann::json sprites = json.value("sprites", nlohmann::json::array());
    if (!sprites.is_array()) {
        error = path + ": \"sprites\" must be a list";
        return nullptr;
    }
    // Copies exactly n numbers into `out`. On failure some may already be written, so callers must
    // give up instead of using the array.
    auto floats = [](const nlohmann::json& v, size_t n, float* out) {
        if (!v.is_array() || v.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    };
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& entry = sprites[i];
        const std::string where = path + ": sprites[" + std::to_string(i) + "]";
        // Pivot and border start at their defaults, which stay when the entry omits them; `r` has
        // none because a rect is required.
        float r[4], p[2] = {0.5f, 0.5f}, b[4] = {0, 0, 0, 0};
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            error = where + ": needs a \"name\"";
            return nullptr;
        }
        // The order of tests matters: `r` is read only after floats() has filled it.
        if (!entry.contains("rect") || !floats(entry["rect"], 4, r) || r[2] <= 0 || r[3] <= 0) {
            error = where + ".rect: expected [x, y, width, height] with a positive size";
            return nullptr;
        }
        // Touching the edge is allowed: in a texture 256 wide, x 192 with width 64 reaches 256 and
        // passes, while x 193 fails.
        if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > texture->width() || r[1] + r[3] > texture->height()) {
            error = where + ".rect: reaches outside the texture";
            return nullptr;
        }
        // The pivot is not limited to 0..1; a value outside places it beyond the rect.
        if (entry.contains("pivot") && !floats(entry["pivot"], 2, p)) {
            error = where + ".pivot: expected [x, y]";
            return nullptr;
        }
        if (entry.contains("border") && !floats(entry["border"], 4, b)) {
            error = where + ".border: expected [left, bottom, right, top]";
            return nullptr;
        }
        atlas->Add(entry["name"].get<std::string>(), {r[0], r[1], r[2], r[3]}, {p[0], p[1]}, ppu,
                   {b[0], b[1], b[2], b[3]});
    }
    return atlas;
}

namespace {
const bool registered = [] {
    // The sub-asset name is ignored, as this loader returns the whole atlas; Sprite::LoadFile
    // picks out the named sprite.
    auto loader = [](const std::string& path, const std::string&,
                     std::string& error) -> std::shared_ptr<Object> {
        return SpriteAtlas::LoadFile(path, error);
    };
    data::AssetLoaders::Register(typeid(SpriteAtlas), loader);
    data::AssetLoaders::RegisterExtension(".atlas", loader);
    return true;
}();
}  // namespace

ENGINE_REFLECT(SpriteAtlas, "engine.SpriteAtlas") {}

}  // namespace engine
