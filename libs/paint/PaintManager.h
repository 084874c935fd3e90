#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "libs/paint/Brush.h"
#include "libs/paint/BrushStamp.h"
#include "libs/paint/PaintInput.h"
#include "libs/paint/PaintMode.h"
#include "libs/paint/PaintTool.h"
#include "libs/paint/UndoHistory.h"

namespace engine {
class SpriteRenderer;
}

namespace libs::paint {

// A paint surface ("libs.paint.PaintManager"): paints into a copy of the sprite of
// `objectForPainting` (its own object unless set), the layer. Initialisation runs by itself on the
// first frame after the component is added (so callers can set the object and the material
// first) and again on every Init call. The renderer then shows the layer through the source
// material, whose "_MaskTex" (when set) also gates where paint lands. Brush sizes are radii in
// the sprite's units (layer pixels / its pixels per unit; engine/math/Units.h).
class PaintManager : public engine::Behaviour {
public:
    static constexpr const char* MASK_TEXTURE = "_MaskTex";

    engine::Ref<engine::GameObject> objectForPainting;
    // The material the renderer draws with; the layer is bound under shaderTextureName. Without one
    // the surface makes its own "Custom/AlphaMask" material at initialisation.
    engine::Ref<engine::Material> material;
    std::string shaderTextureName = "_MainTex";
    PaintMode paintMode = PaintMode::Default;
    // Draws the brush where an unpressed pointer hovers over the surface.
    bool brushPreview = true;

    bool initialized() const { return initialized_; }
    // (Re)builds the layer from the object's current sprite and the material; paint not kept.
    // Logs an error and stays uninitialised when the object has no sprite.
    void Init();
    // Draws the queued stamps into the layer at once.
    void Render();
    // Releases the layer and gives the renderer its original sprite back; Init starts afresh.
    void Dispose();

    // A readable copy of the layer (the sprite with the paint on it), with the brush preview when
    // it shows and `hideBrushPreview` is off. The caller owns it; null before initialisation.
    std::shared_ptr<engine::Texture2D> GetResultTexture(bool hideBrushPreview = false) const;
    // The layer itself (null before initialisation); valid until the next Init or Dispose.
    engine::Texture2D* layerTexture() const { return layer_.get(); }
    // The sprite the layer was copied from at the last Init (null before).
    engine::Sprite* sourceSprite() const { return sourceSprite_.get(); }

    PaintTool* currentTool() { return &tools_[static_cast<size_t>(currentTool_)]; }
    PaintToolType currentToolType() const { return tools_[static_cast<size_t>(currentTool_)].type(); }
    PaintTool& GetTool(PaintToolType type) { return tools_[static_cast<size_t>(type)]; }
    void SetTool(PaintToolType type) { currentTool_ = static_cast<int>(type); }
    void SetPaintMode(PaintMode mode) { paintMode = mode; }

    Brush& brush() { return brush_; }
    // The brush stamps use now: the painting controller's shared brush while its shared settings
    // are on, else this surface's.
    Brush& activeBrush();
    PaintInput& input() { return input_; }
    UndoHistory& undo() { return undo_; }

    // Layer pixel under a screen point (main camera); nullopt without a camera or layer.
    std::optional<engine::Vector2> ScreenToLayerPixel(engine::Vector3 screenPosition) const;
    // Whether a layer pixel lies inside the layer.
    bool ContainsPixel(engine::Vector2 pixel) const;
    // Brush radius in layer pixels for a brush size.
    float RadiusPixels(float size) const;
    // Shows the brush preview at a layer pixel, or hides it (nullopt).
    void SetPreview(std::optional<engine::Vector2> pixel);

    // Surfaces that are enabled on active objects, in the order they were enabled.
    static std::vector<PaintManager*> ActiveSurfaces();

    // Used by the input, tools and history of this surface.
    void QueueStamp(engine::Vector2 pixel, float pressure);
    void EndStroke();
    void FillLayer(engine::Color color);
    void RestoreLayer(const engine::Image& state);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct QueuedStamp {
        engine::Vector2 pixel;
        float pressure;
    };
    void ShowLayer();
    void RefreshPreview();
    engine::SpriteRenderer* Renderer() const;
    // The current mask (null when none) and its opaque box in layer pixels, cached until the mask's
    // next Apply.
    const engine::Image* MaskImage(BrushStamp::Source* clipInto);

    Brush brush_;
    PaintInput input_{*this};
    UndoHistory undo_{*this};
    std::array<PaintTool, 2> tools_{PaintTool{*this, PaintToolType::Brush},
                                    PaintTool{*this, PaintToolType::Eraser}};
    int currentTool_ = 0;

    bool initialized_ = false;
    bool autoInitPending_ = true;
    int addedFrame_ = 0;
    bool dirty_ = false;  // painted since the last recorded state
    std::vector<QueuedStamp> queue_;
    std::optional<engine::Vector2> preview_;

    engine::Ref<engine::Sprite> sourceSprite_;  // the sprite the layer was copied from
    std::shared_ptr<engine::Texture2D> layer_;
    std::shared_ptr<engine::Sprite> layerSprite_;
    std::shared_ptr<engine::Texture2D> previewTexture_;
    std::shared_ptr<engine::Sprite> previewSprite_;
    engine::Ref<engine::Material> ownMaterial_;  // made here when no material was given
    struct MaskBox {
        int maskId = 0;
        uint64_t update = 0;
        int width = 0, height = 0;
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
    } maskBox_;
};

}  // namespace libs::paint
