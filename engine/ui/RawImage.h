#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine {

// Any texture (a render texture, a downloaded picture) drawn over its rect, tinted by the colour.
class RawImage : public MaskableGraphic {
public:
    // Not owned; a destroyed texture draws white.
    Ref<Texture> texture;
    // The part of the texture shown, texture space 0..1 from the bottom-left (may exceed it to tile
    // with a repeat wrap mode).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void SetNativeSize();
    Texture* mainTexture() const override { return texture.get(); }
    void PopulateDraw(VertexHelper& vertices) const override;
};

}  // namespace engine
