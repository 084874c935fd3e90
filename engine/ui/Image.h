#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MaskableGraphic.h"

// The UI image lives in engine::ui: engine::Image is the rasterizer's pixel buffer.
namespace engine::ui {

// A sprite drawn in its rect, tinted by the graphic colour. Without a sprite it is a plain
// coloured rect.
class Image : public MaskableGraphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method (the int field takes these).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    // Not owned; a destroyed sprite draws as none.
    Ref<Sprite> sprite;
    Type type = Type::Simple;
    // Simple and filled images keep the sprite's aspect, shrunk into the rect around its pivot.
    bool preserveAspect = false;
    // Sliced images draw their middle cell.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    // Radial fills sweep clockwise on screen from their origin.
    bool fillClockwise = true;

    // The shown part of a filled image, 0..1 (clamped).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    Sprite* GetSprite() const { return sprite.get(); }
    void SetSprite(Sprite* value);

    // Sprite pixels per canvas unit: the sprite's pixelsPerUnit over the canvas's reference.
    float pixelsPerUnit() const;
    // Sizes the rect to the sprite's pixel size (in canvas units).
    void SetNativeSize();

    Texture* mainTexture() const override;
    void PopulateDraw(VertexHelper& vertices) const override;

private:
    void PopulateSimple(VertexHelper& vertices, Rect rect, Rect uv) const;
    void PopulateSliced(VertexHelper& vertices, Rect rect, Rect uv) const;
    void PopulateFilled(VertexHelper& vertices, Rect rect, Rect uv) const;
    Rect DrawingRect() const;
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
