/*
 * Lets a sprite be painted by showing an editable copy of it, the layer, in its renderer. Init
 * copies the sprite's pixels and swaps in the layer's sprite and material; Dispose swaps the
 * original back. Input queues stamps, Render draws the whole queue into the layer through
 * BrushStamp, and EndStroke hands the result to undo if dirty_ says the layer changed. The hover
 * preview is a second texture, rebuilt from the layer, so it never enters the painted pixels.
 * Enabled surfaces are listed in a registry that the input controller reads.
 */
#include "libs/paint/PaintManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Units.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "libs/paint/AlphaMaskMaterial.h"
#include "libs/paint/BrushStamp.h"
#include "libs/paint/PaintController.h"
#include "libs/paint/PaintInputController.h"

namespace libs::paint {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which files
// initialise their statics.
std::vector<engine::Ref<PaintManager>>& Registry() {
    static std::vector<engine::Ref<PaintManager>> surfaces;
    return surfaces;
}

}  // namespace

ENGINE_STATICS_RESET(PaintManager) {
    Registry().clear();
}

std::vector<PaintManager*> PaintManager::ActiveSurfaces() {
    std::vector<PaintManager*> out;
    for (const auto& surface : Registry()) {
        if (PaintManager* live = surface.get()) out.push_back(live);
    }
    return out;
}

void PaintManager::Awake() {
    if (!objectForPainting.get()) objectForPainting = &gameObject();
    addedFrame_ = engine::Time::frameCount;
    PaintInputController::Instance();
}

void PaintManager::OnEnable() {
    Registry().push_back(this);
}

void PaintManager::OnDisable() {
    auto& surfaces = Registry();
    // Entries whose surface is already gone are dropped in the same pass.
    std::erase_if(surfaces,
                  [this](const engine::Ref<PaintManager>& s) { return !s.get() || s.get() == this; });
    // Open strokes are forgotten without Render or EndStroke, so they are not recorded in undo
    // here.
    input_.Reset();
    SetPreview(std::nullopt);
}

void PaintManager::Update() {
    // Waits for a frame after the one Awake ran in, which leaves time to set fields or call Init
    // directly; Init clears the pending flag.
    if (autoInitPending_ && engine::Time::frameCount > addedFrame_) {
        autoInitPending_ = false;
        if (!initialized_) Init();
    }
}

void PaintManager::LateUpdate() {
    if (!queue_.empty()) Render();
    // Redrawn every frame while showing, so changes to the brush appear without listening for its
    // event.
    if (preview_) RefreshPreview();
}

void PaintManager::OnDestroy() {
    // Dispose takes the layer out of the material before that material is destroyed. Only the
    // material made here is destroyed, not one assigned from outside.
    Dispose();
    if (ownMaterial_.get()) engine::Object::Destroy(ownMaterial_.get());
}

engine::SpriteRenderer* PaintManager::Renderer() const {
    engine::GameObject* target = objectForPainting.get();
    return target ? target->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void PaintManager::Init() {
    autoInitPending_ = false;
    engine::GameObject* target = objectForPainting.get();
    if (!target) target = &gameObject();
    engine::SpriteRenderer* renderer = target->GetComponent<engine::SpriteRenderer>();
    engine::Sprite* shown = renderer ? renderer->sprite.get() : nullptr;
    // While the renderer shows our own layer, the sprite to copy is the one the layer came from.
    engine::Sprite* source = shown;
    if (shown && ((layerSprite_ && shown == layerSprite_.get()) ||
                  (previewSprite_ && shown == previewSprite_.get()))) {
        // Copying the shown sprite would bake earlier strokes, or the preview stamp, into the new
        // starting image.
        source = sourceSprite_.get();
    }
    // The failure exits leave an existing layer as it was, but the pending flag is already
    // cleared, so Update will not try again.
    if (!source || !source->texture()) {
        engine::Log::Error("PaintManager: " + target->name + " has no sprite to paint");
        return;
    }
    engine::Texture2D& texture = *source->texture();
    if (!texture.isReadable()) {
        engine::Log::Error("PaintManager: the texture of " + target->name + " is not readable");
        return;
    }
    // The sprite may be one region of a larger texture. For a rect at x 64 and 32 wide, the layer
    // is 32 wide and its column 0 comes from column 64.
    const engine::Rect rect = source->rect();
    const int width = std::max(1, static_cast<int>(std::lround(rect.width)));
    const int height = std::max(1, static_cast<int>(std::lround(rect.height)));
    engine::Image pixels(width, height);
    pixels.CopyRegion(texture.image(), static_cast<int>(std::lround(rect.x)),
                      static_cast<int>(std::lround(rect.y)), width, height, 0, 0);

    layer_ = std::make_shared<engine::Texture2D>(std::move(pixels));
    layer_->name = target->name + " (paint)";
    layer_->filterMode = texture.filterMode;
    // Keeping the pivot and pixels per unit makes the layer appear at the same place and size as
    // the source.
    layerSprite_ = engine::Sprite::Make(
        *layer_, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
        source->normalizedPivot(), source->pixelsPerUnit());
    // The old preview may have another size; RefreshPreview makes a new one when needed.
    previewTexture_.reset();
    previewSprite_.reset();
    sourceSprite_ = source;

    if (!material.get()) {
        // Made once and reused when Init runs again, so repeated calls do not pile up materials.
        if (!ownMaterial_.get()) ownMaterial_ = &AlphaMaskMaterial::Create(nullptr);
        material = ownMaterial_;
    }
    material->SetTexture(shaderTextureName, layer_.get());
    // The renderer cannot be null here: without one there is no source sprite, and Init has
    // already returned.
    renderer->SetSharedMaterial(material.get());
    renderer->SetSprite(layerSprite_.get());

    queue_.clear();
    input_.Reset();
    preview_.reset();
    dirty_ = false;
    undo_.Reset(layer_->image());
    initialized_ = true;
}

void PaintManager::Dispose() {
    queue_.clear();
    input_.Reset();
    preview_.reset();
    autoInitPending_ = false;
    // The sprite is put back only if the renderer still shows the layer or preview, so one set by
    // other code stays. This must happen before the sprites are released below.
    if (engine::SpriteRenderer* renderer = Renderer()) {
        engine::Sprite* shown = renderer->sprite.get();
        if (shown && ((layerSprite_ && shown == layerSprite_.get()) ||
                      (previewSprite_ && shown == previewSprite_.get()))) {
            renderer->SetSprite(sourceSprite_.get());
        }
    }
    if (engine::Material* m = material.get()) {
        // Unbinds the texture only if it is this layer, since the material may meanwhile hold
        // another surface's texture.
        if (layer_ && m->GetTexture(shaderTextureName) == layer_.get())
            m->SetTexture(shaderTextureName, nullptr);
    }
    layer_.reset();
    layerSprite_.reset();
    previewTexture_.reset();
    previewSprite_.reset();
    undo_.Clear();
    dirty_ = false;
    initialized_ = false;
}

Brush& PaintManager::activeBrush() {
    // Looked up on each call, so turning useSharedSettings on or off takes effect at the next
    // render or preview.
    if (PaintController::HasInstance() && PaintController::Instance().useSharedSettings) {
        return PaintController::Instance().brush();
    }
    return brush_;
}

float PaintManager::RadiusPixels(float size) const {
    // A size of 0.1 at 100 pixels per unit is a radius of 10 pixels. Before Init there is no layer
    // sprite, and the engine's default is used.
    const float ppu = layerSprite_ ? layerSprite_->pixelsPerUnit() : engine::PIXELS_PER_UNIT;
    return size * ppu;
}

std::optional<engine::Vector2> PaintManager::ScreenToLayerPixel(engine::Vector3 screenPosition) const {
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* target = objectForPainting.get();
    if (!camera || !target || !layerSprite_) return std::nullopt;
    const engine::Transform& plane = target->transform();
    // The depth of the surface's plane, so perspective cameras see the same point.
    const float depth = plane.position().z - camera->transform().position().z;
    const engine::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, depth});
    const engine::Vector3 local = plane.InverseTransformPoint(world);
    const float ppu = layerSprite_->pixelsPerUnit();
    const engine::Vector2 pivot = layerSprite_->pivot();
    // The pivot is the layer pixel at the local origin: local x 0.5 at 100 pixels per unit with
    // pivot x 64 gives 114. The result is not limited to the layer, which lets a stroke run past
    // its edge and come back.
    return engine::Vector2{local.x * ppu + pivot.x, local.y * ppu + pivot.y};
}

bool PaintManager::ContainsPixel(engine::Vector2 pixel) const {
    // The upper bounds are exclusive: a layer 64 wide accepts x from 0 up to, but not including,
    // 64.
    return layer_ && pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < static_cast<float>(layer_->width()) &&
           pixel.y < static_cast<float>(layer_->height());
}

void PaintManager::QueueStamp(engine::Vector2 pixel, float pressure) {
    // Stamps sent before Init are dropped, not kept for later.
    if (!initialized_) return;
    queue_.push_back({pixel, pressure});
}

void PaintManager::Render() {
    if (!initialized_) {
        queue_.clear();
        return;
    }
    if (queue_.empty()) return;
    // Brush, tool and mode are read once for the whole queue, so stamps use the settings at render
    // time, not those when they were queued. Only position and pressure belong to the stamp.
    Brush& active = activeBrush();
    BrushStamp::Source source;
    source.color = active.color();
    source.radiusPixels = RadiusPixels(active.size);
    source.angleDegrees = active.renderAngle;
    if (engine::Texture2D* shape = active.sourceTexture()) source.shape = &shape->image();
    const PaintTool& tool = *currentTool();
    const PaintTool& brushTool = GetTool(PaintToolType::Brush);
    if (tool.type() == PaintToolType::Brush && brushTool.usePattern) {
        if (engine::Texture2D* pattern = brushTool.patternTexture.get()) {
            source.pattern = &pattern->image();
            source.patternScale = brushTool.patternScale;
        }
    }
    // The eraser overrides paintMode, whatever it is set to.
    const PaintMode mode = tool.type() == PaintToolType::Eraser ? PaintMode::Erase : paintMode;
    const engine::Image* mask = MaskImage(&source);
    bool changed = false;
    for (const QueuedStamp& stamp : queue_) {
        source.pressure = stamp.pressure;
        // Draw stands on the left of || so that every queued stamp is drawn even after one has
        // changed the layer.
        changed =
            BrushStamp::Draw(layer_->pixels(), mask, mode, stamp.pixel.x, stamp.pixel.y, source) || changed;
    }
    queue_.clear();
    // The texture is applied once per batch, and not at all if no byte changed.
    if (changed) {
        layer_->Apply(false);
        dirty_ = true;
    }
    if (preview_) RefreshPreview();
}

const engine::Image* PaintManager::MaskImage(BrushStamp::Source* clipInto) {
    auto* mask =
        material.get() ? dynamic_cast<engine::Texture2D*>(material->GetTexture(MASK_TEXTURE)) : nullptr;
    if (!mask || !layer_) return nullptr;
    MaskBox& box = maskBox_;
    // Finding the opaque box scans every mask pixel, so it is cached until the mask texture, its
    // update count or the layer size differs.
    if (box.maskId != mask->GetInstanceID() || box.update != mask->updateCount() ||
        box.width != layer_->width() || box.height != layer_->height()) {
        box = {mask->GetInstanceID(), mask->updateCount(), layer_->width(), layer_->height(), 0, 0, 0, 0};
        BrushStamp::OpaqueBounds(mask->image(), layer_->width(), layer_->height(), box.minX, box.minY,
                                 box.maxX, box.maxY);
    }
    if (clipInto) {
        clipInto->clipMinX = box.minX;
        clipInto->clipMinY = box.minY;
        clipInto->clipMaxX = box.maxX;
        clipInto->clipMaxY = box.maxY;
    }
    return &mask->image();
}

void PaintManager::EndStroke() {
    // A stroke that changed nothing adds no undo entry. Clearing the flag keeps the same state
    // from being recorded twice.
    if (dirty_ && undo_.isEnabled() && layer_) {
        undo_.Record(layer_->image());
        dirty_ = false;
    }
}

void PaintManager::FillLayer(engine::Color color) {
    if (!layer_) return;
    layer_->pixels().Fill(engine::Color32(color));
    layer_->Apply(false);
    // Marks the fill as unrecorded; it enters the undo history at the next EndStroke.
    dirty_ = true;
}

void PaintManager::RestoreLayer(const engine::Image& state) {
    // A state of another size, such as one taken before Init ran on a different sprite, is
    // ignored.
    if (!layer_ || state.Width() != layer_->width() || state.Height() != layer_->height()) return;
    layer_->pixels() = state;
    layer_->Apply(false);
    // The restored image is not a new edit, so the next EndStroke must not record it.
    dirty_ = false;
}

void PaintManager::SetPreview(std::optional<engine::Vector2> pixel) {
    const bool wasShowing = preview_.has_value();
    // With brushPreview off, every request counts as hiding, which also removes a preview that is
    // already showing.
    preview_ = brushPreview ? pixel : std::nullopt;
    if (preview_) {
        RefreshPreview();
    } else if (wasShowing) {
        ShowLayer();
    }
}

void PaintManager::ShowLayer() {
    engine::SpriteRenderer* renderer = Renderer();
    // Swaps back only from the preview sprite, leaving any other sprite on the renderer alone.
    if (renderer && layerSprite_ && previewSprite_ && renderer->sprite.get() == previewSprite_.get()) {
        renderer->SetSprite(layerSprite_.get());
    }
}

void PaintManager::RefreshPreview() {
    engine::SpriteRenderer* renderer = Renderer();
    if (!initialized_ || !renderer || !preview_) return;
    if (!previewTexture_) {
        previewTexture_ = std::make_shared<engine::Texture2D>(layer_->image());
        previewTexture_->filterMode = layer_->filterMode;
        previewSprite_ = engine::Sprite::Make(*previewTexture_, layerSprite_->rect(),
                                              layerSprite_->normalizedPivot(), layerSprite_->pixelsPerUnit());
    } else {
        // Starts again from the clean layer each time; otherwise stamps from earlier positions
        // would leave a trail.
        previewTexture_->pixels() = layer_->image();
    }
    Brush& active = activeBrush();
    BrushStamp::Source source;
    source.color = active.color();
    source.radiusPixels = RadiusPixels(active.size);
    source.angleDegrees = active.renderAngle;
    if (engine::Texture2D* shape = active.sourceTexture()) source.shape = &shape->image();
    const engine::Image* mask = MaskImage(&source);
    // Additive at the default full pressure whatever the tool or paintMode, so the eraser also
    // previews as a dab of brush colour.
    BrushStamp::Draw(previewTexture_->pixels(), mask, PaintMode::Additive, preview_->x, preview_->y, source);
    previewTexture_->Apply(false);
    if (renderer->sprite.get() == layerSprite_.get()) renderer->SetSprite(previewSprite_.get());
}

// Returns a new texture on each call, so later painting does not alter it; null when there is no
// layer.
std::shared_ptr<engine::Texture2D> PaintManager::GetResultTexture(bool hideBrushPreview) const {
    if (!layer_) return nullptr;
    const bool withPreview = !hideBrushPreview && preview_ && previewTexture_;
    auto result =
        std::make_shared<engine::Texture2D>(withPreview ? previewTexture_->image() : layer_->image());
    result->name = layer_->name;
    return result;
}

}  // namespace libs::paint

ENGINE_REFLECT_ENUM(libs::paint::PaintMode, "libs.paint.PaintMode",
                    {{"Default", 0}, {"Additive", 256}, {"Erase", 512}});

ENGINE_REFLECT(libs::paint::PaintManager, "libs.paint.PaintManager") {
    using T = libs::paint::PaintManager;
    type.Base<engine::Behaviour>();
    type.Field("objectForPainting", &T::objectForPainting);
    type.Field("material", &T::material);
    type.Field("shaderTextureName", &T::shaderTextureName);
    type.Field("paintMode", &T::paintMode);
    type.Field("brushPreview", &T::brushPreview);
    // The names are strings, so renaming a C++ member does not rename what reflection sees.
    type.Method("Init", &T::Init);
    type.Method("Render", &T::Render);
    type.Method("Dispose", &T::Dispose);
}
