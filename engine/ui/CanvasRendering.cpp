/*
 * Turns canvases into draw items for the render pass and draws their graphics when those items
 * run. Collecting reads only sort keys; the work happens in DrawCanvas, which builds each active
 * graphic's batches, then goes through the graphics in draw order while keeping a stack of open
 * masks. The stack's depth is the stencil value a pixel must hold to be inside all of those masks,
 * so mask draws, content draws and the draws that close a mask must stay in this order. Rect masks
 * need no stack: their scissor is worked out anew for each graphic.
 */
#include "engine/ui/CanvasRendering.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool registered = false;

bool IsSortingCanvas(const Canvas& canvas) {
    // A nested canvas that does not sort for itself resolves to another canvas here, and gets no
    // draw item of its own.
    return &canvas.sortingCanvas() == &canvas;
}

std::vector<Canvas*> SortingCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* canvas : Canvas::allCanvases())
        if (canvas->isActiveAndEnabled() && IsSortingCanvas(*canvas)) out.push_back(canvas);
    return out;
}

void Collect(const Camera& camera, RenderContext& context, std::vector<DrawItem>& items) {
    for (Canvas* canvas : SortingCanvases()) {
        if (!CanvasRendering::DrawsInCamera(*canvas, camera)) continue;
        // The item may run after collecting has ended, so it holds a Ref and asks it again at draw
        // time; a canvas destroyed in between is skipped.
        Ref<Canvas> ref(canvas);
        DrawItem item;
        item.sortingLayerID = canvas->sortingLayerID;
        item.sortingOrder = canvas->sortingOrder;
        item.distance = context.SortDistance(canvas->transform().position());
        item.draw = [ref](RenderContext& ctx) {
            if (Canvas* c = ref.get()) CanvasRendering::DrawCanvas(*c, ctx);
        };
        items.push_back(std::move(item));
    }
}

void CollectOverlay(std::vector<OverlayItem>& items) {
    for (Canvas* canvas : SortingCanvases()) {
        // The root's mode decides, also for a nested canvas with its own sorting. This test is the
        // counterpart of the one in DrawsInCamera, so a canvas is collected by one path and not by
        // both.
        if (!canvas->rootCanvas()->isOverlay()) continue;
        Ref<Canvas> ref(canvas);
        OverlayItem item;
        item.sortOrder = canvas->sortingOrder;
        item.draw = [ref](RenderContext& ctx) {
            if (Canvas* c = ref.get()) CanvasRendering::DrawCanvas(*c, ctx);
        };
        items.push_back(std::move(item));
    }
}

// The masks that clip `graphic`: Masks and RectMask2Ds on its ancestors (a Mask on its own
// object makes it the mask graphic instead), up to the sorting canvas's object; outermost first.
struct Clipping {
    std::vector<const Mask*> masks;
    std::vector<const RectMask2D*> rects;
};

Clipping ClippingOf(const Graphic& graphic, const Canvas& canvas) {
    Clipping out;
    // The walk ends at the canvas's parent, not at the canvas, so masks on the canvas's own object
    // still clip. For a canvas without a parent this is null and the walk runs to the top.
    const Transform* stop = canvas.transform().parent();
    for (const Transform* t = graphic.transform().parent(); t && t != stop; t = t->parent()) {
        if (const Mask* mask = t->gameObject().GetComponent<Mask>(); mask && mask->MaskEnabled())
            out.masks.push_back(mask);
        if (const RectMask2D* rect = t->gameObject().GetComponent<RectMask2D>();
            rect && rect->isActiveAndEnabled())
            out.rects.push_back(rect);
    }
    // The walk met the innermost mask first, while DrawCanvas compares this list with its stack
    // from the outermost one. The rects stay as found, since intersecting them gives the same area
    // in any order.
    std::reverse(out.masks.begin(), out.masks.end());
    return out;
}

// The screen pixels of a RectMask2D's clip area as seen through `context`.
std::optional<RectInt> ScissorOf(const RectMask2D& mask, const RenderContext& context) {
    const Rect r = mask.clipRect();
    const Vector3 local[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                              {r.xMax(), r.yMin(), 0}};
    const RectInt viewport = context.target().Viewport();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& p : local) {
        const Vector3 world = mask.transform().TransformPoint(p);
        const Vector4 clip = context.viewProjection() * Vector4(world.x, world.y, world.z, 1.0f);
        // A corner at or behind the eye has no usable screen position after the divide. The caller
        // takes nullopt as no limit from this mask.
        if (clip.w <= 0.0f) return std::nullopt;
        // Maps -1..1 to the viewport's pixels: with x = 0 and width 800, a clip.x / clip.w of 0.5
        // lands on 1.5 * 0.5 * 800 = 600.
        const float sx = viewport.x + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width;
        const float sy = viewport.y + (clip.y / clip.w + 1.0f) * 0.5f * viewport.height;
        minX = std::min(minX, sx);
        minY = std::min(minY, sy);
        maxX = std::max(maxX, sx);
        maxY = std::max(maxY, sy);
    }
    const int x0 = int(std::lround(minX)), y0 = int(std::lround(minY));
    const int x1 = int(std::lround(maxX)), y1 = int(std::lround(maxY));
    return RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

RectInt Intersect(RectInt a, RectInt b) {
    // Areas that do not meet come out with size 0, not negative: spans 0..100 and 150..200 give x0
    // = 150 and x1 = 100, so width 0, which DrawCanvas treats as nothing to draw.
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::vector<UIDrawBatch> BatchesOf(const Graphic& graphic) {
    std::vector<UIDrawBatch> batches;
    // A maskable graphic may hand over several batches, each with its own texture; any other
    // graphic yields one batch with no texture set here.
    if (auto* maskable = dynamic_cast<const MaskableGraphic*>(&graphic)) {
        maskable->PopulateBatches(batches);
    } else {
        UIDrawBatch batch;
        graphic.PopulateDraw(batch.vertices);
        batches.push_back(std::move(batch));
    }
    return batches;
}

using BatchMap = std::unordered_map<const Graphic*, std::vector<UIDrawBatch>>;

void DrawGraphic(const Graphic& graphic, const std::vector<UIDrawBatch>& batches, RenderContext& context, float alpha,
                 const RenderState& state) {
    Material* material = graphic.materialForRendering();
    if (!material) material = &MaskableGraphic::defaultUIMaterial();
    ShaderProperties properties;
    material->CollectProperties(properties);
    const Matrix4x4 matrix = graphic.transform().localToWorldMatrix();
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    for (const UIDrawBatch& batch : batches) {
        if (batch.vertices.currentIndexCount() == 0) continue;
        vertices.clear();
        indices.clear();
        for (const UIVertex& v : batch.vertices.vertices()) {
            // Group alpha goes into a copy of the vertices, so the stored batch stays unscaled and
            // can be drawn a second time with another alpha, as happens when a mask is closed.
            Color c = v.color;
            c.a *= alpha;
            vertices.push_back({v.position, v.uv0, c, {0.0f, 0.0f, -1.0f}, {}});
        }
        for (int i : batch.vertices.indices()) indices.push_back(uint32_t(i));
        Texture* texture = batch.texture ? batch.texture : &Texture2D::whiteTexture();
        // One property set serves all batches, so the texture has to be set for each, the white
        // one included; otherwise a batch would keep the texture of the one before.
        properties.SetTexture(Material::MAIN_TEXTURE_ID(), texture->Binding());
        // Stencil and colour write come from the caller, the blend mode from the material.
        RenderState drawState = state;
        drawState.blend = material->blendMode;
        context.Draw(vertices, indices, matrix, material->shader(), properties, drawState);
    }
}

}  // namespace

bool CanvasRendering::DrawsInCamera(const Canvas& canvas, const Camera& camera) {
    const Canvas& root = *canvas.rootCanvas();
    if (root.isOverlay()) return false;
    // Tests the canvas's own layer, not the root's. The & 31 keeps the shift within 32 bits; layer
    // 5 tests bit value 32.
    if (!(camera.cullingMask & (1 << (canvas.gameObject().layer & 31)))) return false;
    if (root.renderMode == RenderMode::ScreenSpaceCamera) return root.worldCamera.get() == &camera;
    // A world canvas shows in every camera that sees its layer.
    return true;
}

void CanvasRendering::DrawCanvas(const Canvas& canvas, RenderContext& context) {
    std::vector<Graphic*> graphics;
    canvas.GraphicsInDrawOrder(graphics);
    if (graphics.empty()) return;

    // Laying texts out may add glyphs to a font atlas: the atlas textures are refreshed before
    // any draw reads them (after finishing the draws already queued), then the texts laid out
    // again against the final atlas size.
    BatchMap batches;
    auto populate = [&] {
        // The second run must replace what the first one laid out, as those vertices were made for
        // the old atlas.
        batches.clear();
        for (Graphic* graphic : graphics)
            if (graphic->isActiveAndEnabled()) batches[graphic] = BatchesOf(*graphic);
    };
    populate();
    if (Font::AnyNeedsRefresh()) {
        context.rasterizer().Flush();
        Font::RefreshAll();
        populate();
    }
    auto batchesOf = [&](const Graphic& g) -> const std::vector<UIDrawBatch>& {
        auto it = batches.find(&g);
        // Builds batches on demand for a graphic that populate() passed over, such as a mask's
        // graphic that is not active. References into an unordered_map survive later insertions,
        // so the returned one stays valid.
        if (it == batches.end()) it = batches.emplace(&g, BatchesOf(g)).first;
        return it->second;
    };

    RasterTarget& target = context.target();
    const std::optional<RectInt> savedScissor = target.Scissor();
    bool stencilReady = false;
    // Masks whose graphic has been drawn into the stencil and whose subtree is still being drawn.
    std::vector<const Mask*> stack;
    // Closes the innermost mask by drawing its graphic again, without colour, to take back its
    // increment. A second mask raised pixels from 1 to 2; the stack now holds 2, so exactly the
    // pixels equal to 2 drop to 1. The size must therefore be read before pop_back.
    auto pop = [&] {
        const Mask* mask = stack.back();
        if (const Graphic* g = mask->graphic()) {
            RenderState state;
            state.colorWrite = false;
            state.stencil = {true, uint8_t(stack.size()), 0xFF, 0xFF, CompareFunction::Equal,
                             StencilOp::DecrementSaturate};
            DrawGraphic(*g, batchesOf(*g), context, 1.0f, state);
        }
        stack.pop_back();
    };

    for (Graphic* graphic : graphics) {
        if (!graphic->isActiveAndEnabled()) continue;
        const Clipping clip = ClippingOf(*graphic, canvas);
        // Leave the masks this graphic is not under.
        size_t common = 0;
        // Keeps the masks shared from the outermost inwards. With A and B open and a graphic under
        // A alone, common ends at 1 and B is closed.
        while (common < stack.size() && common < clip.masks.size() && stack[common] == clip.masks[common])
            ++common;
        while (stack.size() > common) pop();

        const Mask* ownMask = graphic->gameObject().GetComponent<Mask>();
        if (ownMask && !ownMask->MaskEnabled()) ownMask = nullptr;
        // The stencil is set up once per call, and only if a mask turns up. Queued draws are
        // finished first, so the clear cannot change the values they test against.
        if ((ownMask || !stack.empty()) && !stencilReady) {
            context.rasterizer().Flush();
            if (!target.HasStencil()) target.EnableStencil(true);
            target.ClearStencil(0);
            stencilReady = true;
        }

        RenderState state;
        // The number of open masks, which is also the stencil value of pixels inside all of them.
        const uint8_t level = uint8_t(stack.size());
        if (ownMask) {
            // A hidden mask graphic still draws, into the stencil alone. Testing for the current
            // level keeps a nested mask within its outer ones, and the increment marks its own
            // area for the graphics below it.
            state.colorWrite = ownMask->showMaskGraphic;
            state.stencil = {true, level, 0xFF, 0xFF, CompareFunction::Equal, StencilOp::IncrementSaturate};
        } else if (!stack.empty()) {
            // Content only tests the level; it must leave the stencil as it is for its siblings.
            state.stencil = {true, level, 0xFF, 0x00, CompareFunction::Equal, StencilOp::Keep};
        }

        // Starts from the scissor already on the target, so rect masks can narrow it but not widen
        // it.
        std::optional<RectInt> scissor = savedScissor;
        for (const RectMask2D* rect : clip.rects) {
            std::optional<RectInt> area = ScissorOf(*rect, context);
            if (!area) continue;
            scissor = scissor ? Intersect(*scissor, *area) : *area;
        }
        target.SetScissor(scissor);
        if (!scissor || (scissor->width > 0 && scissor->height > 0)) {
            const float alpha = CanvasGroup::EffectiveAlpha(graphic->gameObject());
            // At alpha 0 an ordinary graphic is skipped, but a mask graphic is still drawn because
            // the graphics under it depend on its stencil area.
            if (alpha > 0.0f || ownMask) DrawGraphic(*graphic, batchesOf(*graphic), context, alpha, state);
        }
        target.SetScissor(savedScissor);
        graphic->ClearDirty();
        // Pushed even when an empty scissor skipped the draw. The graphics below then test for a
        // level no pixel was raised to, and so stay hidden.
        if (ownMask) stack.push_back(ownMask);
    }
    while (!stack.empty()) pop();
    target.SetScissor(savedScissor);
}

void CanvasRendering::EnsureRegistered() {
    if (registered) return;
    registered = true;
    DrawProvider provider;
    provider.collect = &Collect;
    provider.collectOverlay = &CollectOverlay;
    RenderPass::AddDrawProvider(std::move(provider));
}

namespace {
// The flag is constant-initialised, so it already holds false when this dynamic initialiser runs.
// The hook below repeats the call in each render phase, where the flag makes it return at once
// unless a reset has cleared it.
[[maybe_unused]] const bool registeredAtStart = (CanvasRendering::EnsureRegistered(), true);
[[maybe_unused]] const int renderHook =
    FrameHooks::Add(FramePhase::Render, [] { CanvasRendering::EnsureRegistered(); }, -50, "canvas draw provider");
}  // namespace

// The render pass forgets its providers on a statics reset; the next render phase re-adds ours.
ENGINE_STATICS_RESET(CanvasRendering) {
    registered = false;
}

}  // namespace engine
