#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

// Named sprites cut from one texture. Data files (".atlas", JSON):
// {"texture": "art/sheet.png", "pixelsPerUnit": 100,
//  "sprites": [{"name": "cake", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}
// rects in texture pixels from the bottom-left; pixelsPerUnit defaults to the texture's setting,
// pivot to the centre, border to none.
class SpriteAtlas : public Object {
public:
    // The sprite of that name, or null. The atlas owns its sprites.
    Sprite* GetSprite(const std::string& spriteName) const;
    std::vector<Sprite*> GetSprites() const;
    int spriteCount() const { return int(sprites_.size()); }
    Texture2D* texture() const { return texture_.get(); }
    std::shared_ptr<Sprite> FindShared(const std::string& spriteName) const;

    // Adds a sprite cut from the atlas texture (code-built atlases and the loader).
    Sprite& Add(const std::string& spriteName, Rect rect, Vector2 normalizedPivot, float pixelsPerUnit,
                Vector4 border = {0.0f, 0.0f, 0.0f, 0.0f});
    void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }

    // Reads an atlas file (path relative to the data folder); nullptr with `error` set.
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& path, std::string& error);

private:
    std::shared_ptr<Texture2D> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
