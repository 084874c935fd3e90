#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace libs::paint {

class PaintManager;

enum class PaintToolType {
    Brush = 0,   // paints with the brush in the surface's paint mode
    Eraser = 1,  // the same stamps in erase mode
};

// One tool of a paint surface. The brush tool can paint a pattern texture, tiled over the layer
// (patternScale layer pixels per pattern pixel), tinted by the brush colour.
class PaintTool {
public:
    PaintTool(PaintManager& owner, PaintToolType type) : owner_(&owner), type_(type) {}

    PaintToolType type() const { return type_; }

    bool usePattern = false;
    // Not owned; must outlive its use (a destroyed texture reads as none).
    engine::Ref<engine::Texture2D> patternTexture;
    engine::Vector2 patternScale{1.0f, 1.0f};

    // Sets every pixel of the surface's layer to `color`; the surface shows it at its next render.
    void FillWithColor(engine::Color color);

private:
    PaintManager* owner_;  // the surface that owns this tool
    PaintToolType type_;
};

}  // namespace libs::paint
