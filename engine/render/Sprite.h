#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of a texture shown in the world: `rect` in texture pixels (origin bottom-left),
// `pivot` in pixels from the rect's bottom-left corner (the point placed at the object's origin),
// `pixelsPerUnit` texture pixels per world unit, `border` the unstretched margins of sliced
// drawing (pixels: left, bottom, right, top).
class Sprite : public Object {
public:
    Sprite() = default;

    // `normalizedPivot` is 0..1 over the rect (0.5, 0.5 is the centre); `texture` is not owned and
    // must outlive the sprite's draws (a destroyed texture makes the sprite draw nothing).
    static Sprite& Create(Texture2D& texture, Rect rect, Vector2 normalizedPivot,
                          float pixelsPerUnit = 100.0f, Vector4 border = {0.0f, 0.0f, 0.0f, 0.0f});
    // The same as a value owned by the caller (loaders and atlases).
    static std::shared_ptr<Sprite> Make(Texture2D& texture, Rect rect, Vector2 normalizedPivot,
                                        float pixelsPerUnit = 100.0f,
                                        Vector4 border = {0.0f, 0.0f, 0.0f, 0.0f});

    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 normalizedPivot() const;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    // Local bounds in world units around the pivot (z extent 0).
    Bounds bounds() const;
    // The rect in texture space, 0..1.
    Rect uvRect() const;

    // Keeps a shared texture alive as long as this sprite (loaded sprites own their texture).
    void HoldTexture(std::shared_ptr<Texture2D> texture);

    // Loads a sprite: "art/x.png" gives the full-texture sprite with the texture's settings;
    // "atlas.atlas#name" (or "art/sheet.png#name" when a "art/sheet.atlas" lists it) a named one.
    static std::shared_ptr<Sprite> LoadFile(const std::string& path, const std::string& subAsset,
                                            std::string& error);

private:
    Ref<Texture2D> texture_;
    std::shared_ptr<Texture2D> heldTexture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
};

}  // namespace engine
