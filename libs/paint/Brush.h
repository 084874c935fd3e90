#pragma once
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace libs::paint {

// The brush of a paint surface or the shared brush of the painting controller.
// `size` is a radius in the painted sprite's units: texture pixels / the sprite's pixels per unit,
// whatever the object's scale (engine/math/Units.h). `renderAngle` turns the brush texture,
// degrees, counter-clockwise in texture space. Without a texture the brush is a round disc.
class Brush {
public:
    float size = 0.1f;
    float renderAngle = 0.0f;

    engine::Color color() const { return color_; }
    // `render` asks the surfaces to redraw their preview; `notify` raises onChanged.
    void SetColor(engine::Color value, bool render = true, bool notify = true);
    // The texture whose alpha shapes each stamp and whose colour tints it; null for the round disc.
    // Not owned: the texture must outlive its use here (a destroyed one reads as no texture).
    engine::Texture2D* sourceTexture() const { return texture_.get(); }
    void SetTexture(engine::Texture2D* texture, bool render = true, bool notify = true, bool update = true);

    // Raised by the setters with notify on.
    engine::Event<> onChanged;

private:
    engine::Color color_{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Texture2D> texture_;
};

}  // namespace libs::paint
