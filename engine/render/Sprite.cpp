/*
 * Builds sprites from a texture and a pixel rectangle, derives their bounds and UVs, and loads
 * them from image or atlas files. Create and Make share Fill and differ only in how the object is
 * allocated and owned. LoadFile either picks a named sprite out of an atlas or wraps a whole
 * image, and in both cases the returned pointer keeps the texture alive. A static initialiser
 * registers it as the loader for this type.
 */
#include "engine/render/Sprite.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

namespace {
// A free function cannot reach the sprite's private fields, so Create and Make pass them in by
// reference.
void Fill(Sprite& sprite, Texture2D& texture, Rect rect, Vector2 normalizedPivot, float ppu, Vector4 border,
          Ref<Texture2D>& textureRef, Rect& rectOut, Vector2& pivotOut, float& ppuOut, Vector4& borderOut) {
    textureRef = Ref<Texture2D>(&texture);
    rectOut = rect;
    // The pivot is stored in pixels: (0.5, 0) on a 64 x 32 rect becomes (32, 0).
    pivotOut = {normalizedPivot.x * rect.width, normalizedPivot.y * rect.height};
    // bounds() divides by this value, so zero or a negative number is replaced by 100.
    ppuOut = ppu > 0.0f ? ppu : 100.0f;
    borderOut = border;
    sprite.name = texture.name;
}
}  // namespace

Sprite& Sprite::Create(Texture2D& texture, Rect rect, Vector2 normalizedPivot, float pixelsPerUnit,
                       Vector4 border) {
    Sprite& sprite = NewObject<Sprite>();
    Fill(sprite, texture, rect, normalizedPivot, pixelsPerUnit, border, sprite.texture_, sprite.rect_,
         sprite.pivot_, sprite.pixelsPerUnit_, sprite.border_);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Make(Texture2D& texture, Rect rect, Vector2 normalizedPivot,
                                     float pixelsPerUnit, Vector4 border) {
    auto sprite = std::make_shared<Sprite>();
    Fill(*sprite, texture, rect, normalizedPivot, pixelsPerUnit, border, sprite->texture_, sprite->rect_,
         sprite->pivot_, sprite->pixelsPerUnit_, sprite->border_);
    return sprite;
}

Vector2 Sprite::normalizedPivot() const {
    // Undoes the conversion made in Fill; a side of zero length reports the middle instead of
    // dividing by zero.
    return {rect_.width != 0.0f ? pivot_.x / rect_.width : 0.5f,
            rect_.height != 0.0f ? pivot_.y / rect_.height : 0.5f};
}

Bounds Sprite::bounds() const {
    const Vector2 size = rect_.size() / pixelsPerUnit_;
    // The centre is relative to the pivot: a 100 x 50 rect with pivot (0, 0) at 100 pixels per
    // unit has size (1, 0.5) and centre (0.5, 0.25).
    const Vector2 center = (rect_.size() * 0.5f - pivot_) / pixelsPerUnit_;
    return Bounds(Vector3(center.x, center.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

Rect Sprite::uvRect() const {
    const Texture2D* t = texture_.get();
    // Without a texture, or with an empty one, the full range is returned and the divisions below
    // are skipped.
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    return {rect_.x / t->width(), rect_.y / t->height(), rect_.width / t->width(),
            rect_.height / t->height()};
}

void Sprite::HoldTexture(std::shared_ptr<Texture2D> texture) {
    heldTexture_ = std::move(texture);
    if (heldTexture_) texture_ = Ref<Texture2D>(heldTexture_.get());
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path, const std::string& subAsset,
                                         std::string& error) {
    const std::string extension = std::filesystem::path(path).extension().string();
    // A sub-asset name redirects an image path to the atlas beside it: "art/sheet.png" with "cake"
    // opens "art/sheet.atlas" and looks for "cake".
    if (extension == ".atlas" || !subAsset.empty()) {
        std::string atlasPath = path;
        if (extension != ".atlas")
            atlasPath = std::filesystem::path(path).replace_extension(".atlas").string();
        auto loaded = data::AssetLoaders::Load(atlasPath, typeid(SpriteAtlas), error);
        auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(loaded);
        if (!atlas) return nullptr;
        // A sprite made by an atlas does not hold its texture; the atlas does, so the atlas has to
        // live as long as the sprite.
        std::shared_ptr<Sprite> sprite = atlas->FindShared(subAsset);
        if (!sprite) {
            error = atlasPath + ": no sprite named \"" + subAsset + "\"";
            return nullptr;
        }
        // Hold the atlas through a texture alias: the sprite shares its owner's lifetime.
        return std::shared_ptr<Sprite>(loaded, sprite.get());
    }
    // Through the cache, so the sprite and the texture of one file share their pixels.
    auto texture =
        std::dynamic_pointer_cast<Texture2D>(data::AssetLoaders::Load(path, typeid(Texture2D), error));
    if (!texture) return nullptr;
    const TextureImportSettings& s = texture->importSettings();
    auto sprite = Make(*texture, {0.0f, 0.0f, float(texture->width()), float(texture->height())}, s.pivot,
                       s.pixelsPerUnit, s.border);
    sprite->name = texture->name;
    // Make stores only a non-owning reference, so the sprite takes a share here before the local
    // pointer goes away.
    sprite->HoldTexture(texture);
    return sprite;
}

namespace {
// Initialising this constant is what runs the registration, during static initialisation.
const bool registered = [] {
    data::AssetLoaders::Register(typeid(Sprite),
                                 [](const std::string& path, const std::string& subAsset,
                                    std::string& error) -> std::shared_ptr<Object> {
                                     return Sprite::LoadFile(path, subAsset, error);
                                 });
    return true;
}();
}  // namespace

ENGINE_REFLECT(Sprite, "engine.Sprite") {}

}  // namespace engine
