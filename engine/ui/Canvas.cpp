/*
 * Keeps a list of all canvases, filled by the constructor and emptied by the destructor, and
 * updates the screen-space roots from two frame hooks, before pointer events and again before
 * rendering. Each pass runs a root's scaler, then UpdatePlacement, which reads the scale factor,
 * and rebuilds layout once all roots are sized. Root, sorting and camera queries walk up the
 * parents on each call and cache nothing, so reparenting or disabling a canvas takes effect at
 * once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Built on first use, so it exists before the first canvas registers. The pointers do not own, and
// their order is creation order, which allCanvases and renderOrder rely on.
std::vector<Canvas*>& All() {
    static std::vector<Canvas*> list;
    return list;
}

// Before pointer events see the UI, and before cameras draw it.
[[maybe_unused]] const int beforePointerEvents = FrameHooks::Add(
    FramePhase::PointerEvents, [] { Canvas::ForceUpdateCanvases(); }, -100, "canvas update");
[[maybe_unused]] const int beforeRender = FrameHooks::Add(
    FramePhase::Render, [] { Canvas::ForceUpdateCanvases(); }, -100, "canvas update");

// Compares squared length, so vectors up to about 0.00001 units apart count as equal.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() <= 1e-10f;
}
bool Near(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() <= 1e-10f;
}

// Looks through all canvases on the object, since a disabled one may come before an enabled one.
Canvas* EnabledCanvasOn(const GameObject& object) {
    for (Canvas* canvas : object.GetComponents<Canvas>()) {
        if (canvas->enabled()) return canvas;
    }
    return nullptr;
}
}  // namespace

Canvas::Canvas() {
    All().push_back(this);
}

Canvas::~Canvas() {
    auto& list = All();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Returns a fresh copy, so creating a canvas while looping over it cannot invalidate the loop.
// Canvases are registered from construction, hence the awoken test.
std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> result;
    for (Canvas* canvas : All()) {
        if (canvas->awoken() && canvas->isActiveAndEnabled()) result.push_back(canvas);
    }
    return result;
}

std::string Canvas::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID);
}
void Canvas::SetSortingLayerName(const std::string& name) {
    sortingLayerID = SortingLayer::NameToID(name);
}

float Canvas::scaleFactor() const {
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float value) {
    // Zero, negative and NaN values become 1, because UpdatePlacement divides by the factor.
    // Before Awake the value is only stored; OnEnable places the canvas later.
    scaleFactor_ = value > 0.0f ? value : 1.0f;
    if (awoken()) UpdatePlacement();
}

bool Canvas::isRootCanvas() const {
    for (Transform* at = transform().parent(); at; at = at->parent()) {
        if (at->gameObject().activeInHierarchy() && EnabledCanvasOn(at->gameObject())) return false;
    }
    return true;
}

// Each enabled ancestor canvas replaces the previous one, so the topmost wins; with none, the
// canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* at = transform().parent(); at; at = at->parent()) {
        if (Canvas* canvas = EnabledCanvasOn(at->gameObject())) root = canvas;
    }
    return const_cast<Canvas*>(root);
}

// Plain nested canvases are passed over on the way up: with C inside B inside root A, C sorts with
// B if B overrides sorting, otherwise with A.
const Canvas& Canvas::sortingCanvas() const {
    if (overrideSorting) return *this;
    for (Transform* at = transform().parent(); at; at = at->parent()) {
        if (Canvas* canvas = EnabledCanvasOn(at->gameObject())) {
            if (canvas->overrideSorting || canvas->isRootCanvas()) return *canvas;
        }
    }
    return *this;
}

bool Canvas::isOverlay() const {
    const Canvas& root = *rootCanvas();
    return root.renderMode == RenderMode::ScreenSpaceOverlay ||
           (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera);
}

// The stable sort keeps creation order among equal sorting orders: canvases created with orders 5,
// 0, 5 get places 1, 0, 2. A disabled canvas is not in the list and gets -1.
int Canvas::renderOrder() const {
    if (!isRootCanvas() || !isOverlay()) return -1;
    std::vector<Canvas*> overlays;
    for (Canvas* canvas : allCanvases()) {
        if (canvas->isRootCanvas() && canvas->isOverlay()) overlays.push_back(canvas);
    }
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    auto it = std::find(overlays.begin(), overlays.end(), this);
    return it == overlays.end() ? -1 : int(it - overlays.begin());
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Camera* Canvas::eventCamera() const {
    const Canvas& root = *rootCanvas();
    switch (root.renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root.worldCamera.get();
        case RenderMode::WorldSpace:
            return root.worldCamera ? root.worldCamera.get() : Camera::main();
    }
    return nullptr;
}

// Appends to `out` without clearing it. An object's graphics come before its children's, and later
// siblings come last, so they draw on top.
void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
    const GameObject& start = gameObject();
    auto visit = [&](auto&& self, const GameObject& object) -> void {
        if (!object.activeInHierarchy()) return;
        // The starting object is exempt; otherwise a canvas that overrides sorting would skip
        // itself and collect nothing.
        if (&object != &start) {
            // A nested canvas with its own sorting draws on its own.
            if (Canvas* nested = EnabledCanvasOn(object); nested && nested->overrideSorting) return;
        }
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (graphic->enabled()) out.push_back(graphic);
        }
        for (Transform* child : object.transform().children()) self(self, child->gameObject());
    };
    visit(visit, start);
}

void Canvas::Awake() {
    // Swapping the transform from inside a lifecycle call is unsafe, so a missing rect is reported.
    if (!rectTransform()) {
        Log::Warning("The canvas on " + gameObject().HierarchyPath() +
                     " needs a RectTransform (a \"rect\" in data).");
    }
}

void Canvas::OnEnable() {
    // The scaler goes first, so a scale it sets is already used by the placement below.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Handle();
    UpdatePlacement();
}

void Canvas::UpdatePlacement() {
    RectTransform* rect = rectTransform();
    if (!rect || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    const Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    Vector2 pixels{float(Screen::width), float(Screen::height)};
    // The centre of the screen, matching the centred pivot set below: 1920 x 1080 gives (960,
    // 540).
    Vector3 worldPosition(pixels.x * 0.5f, pixels.y * 0.5f, 0.0f);
    Quaternion worldRotation = Quaternion::identity;
    float worldPerPixel = 1.0f;
    if (camera) {
        const Transform& view = camera->transform();
        pixels = camera->pixelRect().size();
        worldRotation = view.rotation();
        worldPosition = view.position() + view.forward() * planeDistance;
        // World height of the view at planeDistance. An orthographic size is half the height; in
        // perspective, distance 100 with a 60 degree field of view gives about 115.5 units.
        const float viewHeight =
            camera->orthographic
                ? 2.0f * camera->orthographicSize
                : 2.0f * planeDistance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
        worldPerPixel = pixels.y > 0.0f ? viewHeight / pixels.y : 1.0f;
    }
    const float scale = scaleFactor_ * worldPerPixel;
    // Size shrinks as scale grows, so the canvas still covers the view: 1920 pixels at factor 2
    // are 960 units of 2 pixels each.
    const Vector2 size(pixels.x / scaleFactor_, pixels.y / scaleFactor_);
    // Only what changed is written, so a still canvas leaves its tree's transforms untouched.
    if (!Near(rect->anchorMin(), Vector2::zero)) rect->SetAnchorMin(Vector2::zero);
    if (!Near(rect->anchorMax(), Vector2::zero)) rect->SetAnchorMax(Vector2::zero);
    if (!Near(rect->pivot(), Vector2(0.5f, 0.5f))) rect->SetPivot(Vector2(0.5f, 0.5f));
    if (!Near(rect->sizeDelta(), size)) rect->SetSizeDelta(size);
    // Compares directions rather than quaternion components, because q and -q are the same
    // rotation.
    if (!Near(rect->rotation() * Vector3::forward, worldRotation * Vector3::forward) ||
        !Near(rect->rotation() * Vector3::up, worldRotation * Vector3::up)) {
        rect->SetRotation(worldRotation);
    }
    // Divides out the parent's scale so the world scale comes to `scale`: under a parent scaled by
    // 2, a scale of 1 needs a local 0.5. An axis the parent flattens to zero gets 0 instead of a
    // division by zero.
    const Vector3 parentScale = rect->parent() ? rect->parent()->lossyScale() : Vector3::one;
    const Vector3 localScale(parentScale.x != 0.0f ? scale / parentScale.x : 0.0f,
                             parentScale.y != 0.0f ? scale / parentScale.y : 0.0f,
                             parentScale.z != 0.0f ? scale / parentScale.z : 0.0f);
    if (!Near(rect->localScale(), localScale)) rect->SetLocalScale(localScale);
    // Checked after anchors, pivot and size are written, so a shift they cause is corrected in the
    // same call.
    if (!Near(rect->position(), worldPosition)) rect->SetPosition(worldPosition);
    rect->ForceUpdateRectTransforms();
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : allCanvases()) {
        if (!canvas->isRootCanvas() || canvas->renderMode == RenderMode::WorldSpace) continue;
        // Lets the loop notice if the canvas is gone after its scaler ran, and skip placing it.
        Ref<Canvas> alive(canvas);
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
            scaler->Handle();
        }
        if (alive) canvas->UpdatePlacement();
    }
    // Outside the loop, so layout sees the final size of every root and also runs when there are
    // only world-space canvases.
    LayoutRebuilder::RebuildAll();
}

}  // namespace engine

// The numbers repeat the enum's values in the header and must change together with them.
ENGINE_REFLECT_ENUM(engine::RenderMode, "engine.RenderMode",
                    {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});

ENGINE_REFLECT(engine::Canvas, "engine.Canvas") {
    using T = engine::Canvas;
    type.Base<engine::Behaviour>();
    type.Field("renderMode", &T::renderMode);
    type.Field("worldCamera", &T::worldCamera);
    type.Field("planeDistance", &T::planeDistance);
    type.Field("sortingOrder", &T::sortingOrder);
    type.Field("sortingLayerID", &T::sortingLayerID);
    // Reads and writes the same sortingLayerID as the field above, by name.
    type.Property("sortingLayerName", &T::sortingLayerName, &T::SetSortingLayerName);
    type.Field("overrideSorting", &T::overrideSorting);
    type.Field("pixelPerfect", &T::pixelPerfect);
    type.Field("referencePixelsPerUnit", &T::referencePixelsPerUnit);
    // A property rather than a field, so reflected writes also get the fallback to 1 and the new
    // placement.
    type.Property("scaleFactor", &T::scaleFactor, &T::SetScaleFactor);
}
