#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode {
    Simple,  // the sprite's rect at its pixels-per-unit size
    Sliced,  // nine patches filling `size`: borders keep their size, the middle stretches
};

// Draws a sprite as a quad in the object's local x-y plane under its full world matrix, so a
// rotation about x or y foreshortens it; both faces show. `color` tints it (multiplied with the
// texture and the material's _Color). flipX / flipY mirror it about the object's origin.
class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // World units (local, before the transform's scale): the sliced sprite's size.
    Vector2 size{1.0f, 1.0f};
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Assigns the sprite; in simple mode `size` follows it, as on the platform.
    void SetSprite(Sprite* value);

    Bounds bounds() const override;
    // Local bounds, world units around the object's origin.
    Bounds localBounds() const;
    void Render(RenderContext& context) override;
    SpriteMaskInteraction maskInteractionMode() const override { return maskInteraction; }

    // The quad (or nine patches) in local space, with the sprite's uv; empty without a sprite.
    void BuildGeometry(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) const;

private:
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
