#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite's shape (where its alpha is above alphaCutoff) that sprites with a mask interaction are
// shown inside or outside of; it draws nothing itself. Without a custom range it acts on every
// interacting sprite; with one, on sprites whose sorting (layer, order) lies after the back
// (exclusive) and up to the front (inclusive). Inside a SortingGroup it acts only on that group.
class SpriteMask : public Renderer {
public:
    Ref<Sprite> sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    int frontSortingLayerID = 0;
    int frontSortingOrder = 0;
    int backSortingLayerID = 0;
    int backSortingOrder = 0;

    Bounds bounds() const override;
    void Render(RenderContext&) override {}
    // Marks the mask's shape in the target's stencil buffer with `reference`.
    void RenderMask(RenderContext& context, uint8_t reference);
    // Whether a sprite sorted at (layer id, order) falls in this mask's range.
    bool Affects(int sortingLayerId, int order) const;
};

}  // namespace engine
