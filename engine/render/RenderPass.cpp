/*
 * Runs a frame's rendering and keeps the registered draw providers and the frame's statistics in
 * one shared state. RenderFrame sorts the active cameras, and RenderCameraInto clears each one's
 * target, culls and collects renderers, sorts them and draws them in a rasterizer batch. Opaque
 * renderers come first, then a 2D list whose items compare by a path through their sorting groups,
 * with the stencil refilled whenever the set of masks changes. Overlays follow the cameras on the
 * screen, and last each renderer learns whether a camera saw it. Stencil clears must wait for a
 * flush, since batched draws read the buffer only when they run.
 */
#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/Statics.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"

namespace engine {

namespace {

struct ProviderEntry {
    int id;
    DrawProvider provider;
};

struct State {
    std::vector<ProviderEntry> providers;
    int nextId = 1;
    DrawStats stats;
};

// Built on first use, so code running during static initialisation can reach it whatever order the
// translation units start in.
State& S() {
    static State state;
    return state;
}

// Registered during static initialisation, so no explicit call is needed to put RenderFrame into
// the frame.
[[maybe_unused]] const int hook = FrameHooks::Add(
    FramePhase::Render, [] { RenderPass::RenderFrame(); }, 0, "RenderPass");

// One level of a 2D item's sort path: the outermost sorting group first, the item itself last.
struct SortStep {
    int layer;
    int order;
    float distance;
    int64_t id;  // groups: minus their instance id; items: their collection index
};

// Exactly one of renderer and provided is set. provided points into the pass's local vector of
// draw items, so an Item2D must not outlive the pass.
struct Item2D {
    std::vector<SortStep> path;
    Renderer* renderer = nullptr;
    const DrawItem* provided = nullptr;
    SortingGroup* group = nullptr;  // nearest group, for sprite masks
};

// Negative means a draws first. Distance runs the other way from the rest: at equal layer and
// order, 10 draws before 4, so nearer items paint over further ones.
int CompareStep(const SortStep& a, const SortStep& b) {
    if (a.layer != b.layer) return a.layer < b.layer ? -1 : 1;
    if (a.order != b.order) return a.order < b.order ? -1 : 1;
    if (a.distance != b.distance) return a.distance > b.distance ? -1 : 1;
    if (a.id != b.id) return a.id < b.id ? -1 : 1;
    return 0;
}

// The first differing step decides. Two sprites in one group share its step and are ordered by
// their own, while a sprite outside is compared with the group's step, so it can't land between
// the group's members. If one path is a prefix of the other, the shorter draws first.
bool PathLess(const Item2D& a, const Item2D& b) {
    const size_t n = std::min(a.path.size(), b.path.size());
    for (size_t i = 0; i < n; ++i) {
        if (int c = CompareStep(a.path[i], b.path[i])) return c < 0;
    }
    return a.path.size() < b.path.size();
}

// False when all eight corners of the box lie outside one clip plane.
bool InView(const Bounds& bounds, const Matrix4x4& viewProjection) {
    const Vector3 lo = bounds.min(), hi = bounds.max();
    Vector4 corners[8];
    // The three low bits of i choose max or min for x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i) {
        corners[i] = viewProjection *
                     Vector4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
    }
    for (int plane = 0; plane < 6; ++plane) {
        bool allOutside = true;
        for (const Vector4& c : corners) {
            const float axis = plane < 2 ? c.x : (plane < 4 ? c.y : c.z);
            // Negative means outside. For x = -3 and w = 2, plane 0 gives -1 (past the left edge)
            // and plane 1 gives 5. No divide by w is needed, so corners behind the eye work too. A
            // box beyond a corner of the view may still pass, which costs a draw but hides
            // nothing.
            const float d = (plane % 2 == 0) ? c.w + axis : c.w - axis;
            if (d >= 0.0f) {
                allOutside = false;
                break;
            }
        }
        if (allOutside) return false;
    }
    return true;
}

void DrawSky(RasterTarget& target) {
    // Identity matrices make the positions below clip coordinates with w = 1, so the quad spans
    // the viewport and z = 0.999 lies just inside the far plane.
    RenderContext sky(target, Matrix4x4::identity, Matrix4x4::identity);
    const Color top{0.43f, 0.60f, 0.84f, 1.0f}, horizon{0.80f, 0.86f, 0.92f, 1.0f};
    DrawVertex v[4];
    v[0].position = {-1, -1, 0.999f}, v[0].color = horizon;
    v[1].position = {-1, 1, 0.999f}, v[1].color = top;
    v[2].position = {1, 1, 0.999f}, v[2].color = top;
    v[3].position = {1, -1, 0.999f}, v[3].color = horizon;
    static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    RenderState state;
    state.blend = BlendMode::Opaque;
    sky.Draw(v, indices, Matrix4x4::identity, ShaderRegistry::Get("Sprites/Default"), ShaderProperties(),
             state);
}

void AddStats(DrawStats& total, const DrawStats& more) {
    total.trianglesSubmitted += more.trianglesSubmitted;
    total.trianglesRasterized += more.trianglesRasterized;
    total.fragmentsShaded += more.fragmentsShaded;
}

int LayerValue(int sortingLayerId) {
    return SortingLayer::GetLayerValueFromID(sortingLayerId);
}

// Renders one camera, or only culls for it when the screen isn't to be drawn. visible, which may
// be null, gathers the renderers in view; a camera whose viewport rounds to nothing returns early
// and adds none.
void RenderCameraInto(Camera& camera, std::unordered_set<Renderer*>* visible) {
    RenderTexture* texture = camera.targetTexture.get();
    RasterTarget& target = texture ? texture->target() : Graphics::screenTarget();
    const Rect pixels = camera.pixelRect();
    const RectInt viewport{int(std::lround(pixels.x)), int(std::lround(pixels.y)),
                           int(std::lround(pixels.width)), int(std::lround(pixels.height))};
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const bool draw = texture || RenderPass::drawScreen;
    target.SetScissor(std::nullopt);
    target.SetViewport(viewport);

    Rasterizer& rasterizer = Graphics::rasterizer();
    // The clears act on the buffers at once, so they come before BeginBatch. The sky is drawn
    // before the depth clear, so no depth it may write survives.
    switch (draw ? camera.clearFlags : CameraClearFlags::Nothing) {
        case CameraClearFlags::Skybox:
            DrawSky(target);
            [[fallthrough]];
        case CameraClearFlags::Depth:
            if (target.HasDepth()) target.ClearDepth();
            if (target.HasStencil()) target.ClearStencil();
            break;
        case CameraClearFlags::SolidColor:
            target.ClearColor(Color32(camera.backgroundColor));
            if (target.HasDepth()) target.ClearDepth();
            if (target.HasStencil()) target.ClearStencil();
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    RenderContext context(target, camera.worldToCameraMatrix(), camera.projectionMatrix(), &camera);
    if (Light* light = Light::main()) {
        context.shaderContext.light.direction = light->transform().forward();
        context.shaderContext.light.color = light->color;
        context.shaderContext.light.intensity = light->intensity;
    }

    // Collect.
    std::vector<Renderer*> opaque;
    std::vector<Item2D> items;
    std::vector<std::pair<SpriteMask*, SortingGroup*>> masks;
    // Shared by renderers and provider items, so on a full tie renderers draw first, each kind in
    // the order collected.
    int64_t sequence = 0;
    const std::vector<Renderer*> renderers = Renderer::Enabled();
    for (Renderer* renderer : renderers) {
        if (!renderer->isActiveAndEnabled()) continue;
        const int layer = renderer->gameObject().layer;
        // The range test must come first: shifting by a negative count or by more than 31 is
        // undefined. Layer 5 tests bit value 32.
        if (layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) == 0) continue;
        if (!InView(renderer->bounds(), context.viewProjection())) continue;
        // Recorded before the renderers are split up, so sprite masks and opaque renderers count
        // as visible too.
        if (visible) visible->insert(renderer);
        if (auto* mask = dynamic_cast<SpriteMask*>(renderer)) {
            masks.emplace_back(mask, SortingGroup::Of(mask->gameObject()));
            continue;
        }
        if (renderer->IsOpaque()) {
            opaque.push_back(renderer);
            continue;
        }
        Item2D item;
        item.renderer = renderer;
        item.group = SortingGroup::Of(renderer->gameObject());
        // Climbs from the nearest group outwards, resuming at each group's parent so as not to
        // find the same group again. For group B inside group A this pushes B, A; the reverse
        // below and the item's own step make the path A, B, item. The id keeps two groups that tie
        // on all else from mixing their members.
        for (SortingGroup* g = item.group; g;) {
            item.path.push_back({LayerValue(g->sortingLayerID), g->sortingOrder,
                                 context.SortDistance(g->transform().position()),
                                 -int64_t(g->GetInstanceID())});
            Transform* above = g->transform().parent();
            g = above ? SortingGroup::Of(above->gameObject()) : nullptr;
        }
        std::reverse(item.path.begin(), item.path.end());
        item.path.push_back({LayerValue(renderer->sortingLayerID), renderer->sortingOrder,
                             context.SortDistance(renderer->SortPoint()), sequence++});
        items.push_back(std::move(item));
    }
    std::vector<DrawItem> provided;
    for (auto& entry : S().providers) {
        if (!entry.provider.collect) continue;
        Guarded("DrawProvider", nullptr, [&] { entry.provider.collect(camera, context, provided); });
    }
    // Starts only once provided is full, because the items keep pointers into it that a
    // reallocation would leave dangling. A provided item's path has one step, so it competes with
    // outermost groups and ungrouped renderers.
    for (const DrawItem& drawItem : provided) {
        Item2D item;
        item.provided = &drawItem;
        item.path.push_back(
            {LayerValue(drawItem.sortingLayerID), drawItem.sortingOrder, drawItem.distance, sequence++});
        items.push_back(std::move(item));
    }
    // Nearest first, so the depth test can reject what lies behind surfaces already drawn.
    std::stable_sort(opaque.begin(), opaque.end(), [&](Renderer* a, Renderer* b) {
        return context.SortDistance(a->SortPoint()) < context.SortDistance(b->SortPoint());
    });
    std::stable_sort(items.begin(), items.end(), PathLess);
    // Comes after collection so that visible is filled even when nothing is drawn.
    if (!draw) {
        target.SetViewport(target.Bounds());
        return;
    }

    // Draw.
    rasterizer.BeginBatch();
    // Cleared depth is all far plane until an opaque draw writes it; without one, the 2D list's
    // depth tests would all pass. A camera that keeps the depth buffer keeps testing against it.
    context.depthInUse = !opaque.empty() || camera.clearFlags == CameraClearFlags::Nothing;
    for (Renderer* renderer : opaque)
        Guarded("Renderer.Render", renderer, [&] { renderer->Render(context); });
    std::vector<SpriteMask*> currentMasks;
    // Makes the first masked sprite prepare the stencil even when no mask applies to it: its empty
    // list would otherwise equal the empty currentMasks and skip the clear.
    bool stencilReady = false;
    for (Item2D& item : items) {
        if (item.provided) {
            Guarded("DrawItem", nullptr, [&] { item.provided->draw(context); });
            continue;
        }
        Renderer* renderer = item.renderer;
        const SpriteMaskInteraction interaction = renderer->maskInteractionMode();
        if (interaction == SpriteMaskInteraction::None) {
            Guarded("Renderer.Render", renderer, [&] { renderer->Render(context); });
            continue;
        }
        std::vector<SpriteMask*> applicable;
        for (auto& [mask, group] : masks) {
            // A mask inside a group affects only items whose nearest group is that same one; a
            // mask without a group can affect any item.
            if (group && group != item.group) continue;
            if (mask->Affects(renderer->sortingLayerID, renderer->sortingOrder)) applicable.push_back(mask);
        }
        if (!stencilReady || applicable != currentMasks) {
            // Draws still queued test the stencil when they run, so they must finish before it is
            // cleared and refilled. Consecutive sprites with the same masks share one fill.
            AddStats(S().stats, rasterizer.Flush());
            if (!target.HasStencil()) target.EnableStencil(true);
            target.ClearStencil(0);
            for (SpriteMask* mask : applicable) mask->RenderMask(context, 1);
            currentMasks = applicable;
            stencilReady = true;
        }
        // Masked pixels hold 1 and the rest 0, so Equal draws inside and NotEqual outside. With no
        // applicable mask the buffer is all 0: inside-only sprites vanish and outside-only ones
        // draw whole. The zero write mask preserves the fill for the next sprite.
        context.stencil.enabled = true;
        context.stencil.reference = 1;
        context.stencil.readMask = 0xFF;
        context.stencil.writeMask = 0;
        context.stencil.compare = interaction == SpriteMaskInteraction::VisibleInsideMask
                                      ? CompareFunction::Equal
                                      : CompareFunction::NotEqual;
        Guarded("Renderer.Render", renderer, [&] { renderer->Render(context); });
        // Without this reset, later unmasked items and the next mask fill would be drawn with this
        // sprite's stencil test.
        context.stencil = {};
    }
    AddStats(S().stats, rasterizer.EndBatch());
    target.SetViewport(target.Bounds());
}

void RenderOverlays() {
    std::vector<OverlayItem> overlays;
    for (auto& entry : S().providers) {
        if (!entry.provider.collectOverlay) continue;
        Guarded("DrawProvider", nullptr, [&] { entry.provider.collectOverlay(overlays); });
    }
    if (overlays.empty()) return;
    // Stable, so items with equal sortOrder keep the order they were added in.
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const OverlayItem& a, const OverlayItem& b) { return a.sortOrder < b.sortOrder; });
    RasterTarget& screen = Graphics::screenTarget();
    screen.SetScissor(std::nullopt);
    screen.SetViewport(screen.Bounds());
    // One unit is one pixel: on a screen 800 wide, x = 400 lands at clip x = 0, the centre.
    RenderContext context(
        screen, Matrix4x4::identity,
        Matrix4x4::Ortho(0.0f, float(screen.Width()), 0.0f, float(screen.Height()), -1000.0f, 1000.0f));
    Rasterizer& rasterizer = Graphics::rasterizer();
    rasterizer.BeginBatch();
    for (const OverlayItem& item : overlays) Guarded("OverlayItem", nullptr, [&] { item.draw(context); });
    AddStats(S().stats, rasterizer.EndBatch());
    screen.SetScissor(std::nullopt);
}

}  // namespace

// nextId is left alone, so an id handed out before a reset can't remove a provider added after it.
ENGINE_STATICS_RESET(RenderPass) {
    S().providers.clear();
    S().stats = {};
    RenderPass::drawScreen = true;
}

int RenderPass::AddDrawProvider(DrawProvider provider) {
    const int id = S().nextId++;
    S().providers.push_back({id, std::move(provider)});
    return id;
}

// An id that isn't registered, or was already removed, has no effect.
void RenderPass::RemoveDrawProvider(int id) {
    auto& list = S().providers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const ProviderEntry& e) { return e.id == id; }),
               list.end());
}

DrawStats RenderPass::lastFrameStats() {
    return S().stats;
}

void RenderPass::RenderCamera(Camera& camera) {
    // With no visible set, an extra render like this leaves the renderers' visibility state alone.
    RenderCameraInto(camera, nullptr);
}

void RenderPass::RenderFrame() {
    S().stats = {};
    // Read once, so BeginFrame and EndFrame stay paired even if a callback changes drawScreen
    // during the frame.
    const bool drawing = drawScreen;
    if (drawing) Graphics::BeginFrame();
    std::vector<Camera*> cameras;
    for (Camera* camera : Camera::allCameras()) {
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::unordered_set<Renderer*> visible;
    for (Camera* camera : cameras) RenderCameraInto(*camera, &visible);
    if (drawing) {
        RenderOverlays();
        Graphics::EndFrame();
    }

    // Visibility is reported after all cameras, so being seen by one is enough. Callbacks may
    // destroy renderers, hence the Refs, checked before each use; the raw pointers in visible are
    // only compared, not followed.
    std::vector<Ref<Renderer>> renderers;
    for (Renderer* renderer : Renderer::Enabled()) renderers.emplace_back(renderer);
    for (auto& ref : renderers) {
        if (Renderer* renderer = ref.get()) renderer->SetVisibleFromPass(visible.count(renderer) > 0);
    }
}

}  // namespace engine
