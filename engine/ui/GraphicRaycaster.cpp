/*
 * Finds the graphics under a screen point for one canvas and reports them topmost first.
 * Candidates are gathered by walking the object tree, sorted into drawing order, tested one by
 * one, and the hits are then reversed. Results are appended to the caller's list, so several
 * raycasters can share it. RaycastAll uses this to merge the hits of the active graphic raycasters
 * and sorts them with the event system's comparer. The priority methods give the values by which
 * overlay canvases rank against others.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {
GraphicRaycaster* EnabledRaycasterOn(const GameObject& object) {
    for (GraphicRaycaster* raycaster : object.GetComponents<GraphicRaycaster>()) {
        if (raycaster->enabled()) return raycaster;
    }
    return nullptr;
}

// A graphic with its sort keys, looked up once so that the comparisons need no canvas access.
struct Candidate {
    Graphic* graphic;
    int layerValue;
    int order;
    int index;
};

// The graphics this raycaster answers for, in drawing order: its canvas's tree, nested canvases
// included unless they carry an enabled raycaster of their own.
void CollectCandidates(const GameObject& start, const GameObject& object, std::vector<Candidate>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    // A nested object with its own enabled raycaster answers for its subtree, so descending would
    // report those graphics twice. The start object is exempt because it carries this raycaster.
    if (&object != &start && EnabledRaycasterOn(object)) return;
    const Canvas* sorting = nullptr;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        // Graphics on one object share the same nearest canvas, so a canvas found for the first
        // serves the rest. Without a canvas, layer and order count as 0.
        if (!sorting) {
            Canvas* own = graphic->canvas();
            sorting = own ? &own->sortingCanvas() : nullptr;
        }
        int layer = sorting ? SortingLayer::GetLayerValueFromID(sorting->sortingLayerID) : 0;
        int order = sorting ? sorting->sortingOrder : 0;
        out.push_back({graphic, layer, order, int(out.size())});
    }
    for (Transform* child : object.transform().children()) CollectCandidates(start, child->gameObject(), out);
}
}  // namespace

Canvas* GraphicRaycaster::canvas() const {
    // Looks on this object only, unlike Graphic::canvas, which also climbs to the parents. Without
    // an enabled canvas here the raycaster hits nothing.
    for (Canvas* found : GetComponents<Canvas>()) {
        if (found->enabled()) return found;
    }
    return nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* own = canvas();
    return own ? own->eventCamera() : nullptr;
}

std::optional<float> GraphicRaycaster::eventCameraDepth() const {
    Camera* camera = eventCamera();
    // An empty result keeps "no camera" apart from a camera whose depth is 0.
    if (!camera) return std::nullopt;
    return camera->depth;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* own = canvas();
    // The lowest int places canvases that are not overlays at the bottom of this ranking. Overlays
    // use the root canvas's order, even when this canvas is nested.
    if (!own || !own->isOverlay()) return INT_MIN;
    return own->rootCanvas()->sortingOrder;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* own = canvas();
    if (!own || !own->isOverlay()) return INT_MIN;
    return own->rootCanvas()->renderOrder();
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    RaycastPoint(eventData.position, results);
}

void GraphicRaycaster::RaycastPoint(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own) return;
    Camera* camera = eventCamera();
    // A point outside the camera's pixel rect can't hit what that camera shows. Overlays have no
    // such limit.
    if (camera && !camera->pixelRect().Contains(screenPoint)) return;

    std::vector<Candidate> candidates;
    CollectCandidates(gameObject(), gameObject(), candidates);
    // Drawing order: by the sorting canvas's layer and order, then the hierarchy.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Layer outweighs order: layer 0 with order 5 is drawn before layer 1 with order 0. Equal
        // keys keep the order of the tree walk because the sort is stable.
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        return a.order < b.order;
    });

    const Ray ray = RectTransformUtility::ScreenPointToRay(camera, screenPoint);
    const Vector3 viewForward = camera ? camera->transform().forward() : Vector3::forward;
    // Hits from earlier raycasters may already be in the list; only entries from here on are
    // reversed and numbered.
    const size_t first = results.size();
    for (size_t i = 0; i < candidates.size(); ++i) {
        Graphic* graphic = candidates[i].graphic;
        RectTransform* rect = graphic->rectTransform();
        if (!graphic->raycastTarget || !rect) continue;
        const Vector3 facing = rect->rotation() * Vector3::forward;
        // Compares directions by their dot product. A rect turned 60 degrees about y gives 0.5 and
        // stays; edge-on (0) and turned 180 degrees (-1) are skipped.
        if (ignoreReversedGraphics && Vector3::Dot(viewForward, facing) <= 0.0f) continue;
        Vector3 hitPoint;
        // Also yields the world point stored in the hit, so it has to run before the distance is
        // computed.
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, camera, hitPoint))
            continue;
        if (!graphic->Raycast(screenPoint, camera)) continue;
        RaycastResult hit;
        hit.gameObject = &graphic->gameObject();
        hit.module = this;
        // Measured from the ray's origin along its direction; overlay hits have no camera and use
        // 0.
        hit.distance = camera ? Vector3::Dot(hitPoint - ray.origin, ray.direction) : 0.0f;
        // The place among all candidates, including those that were not hit. If the first and
        // third of three are hit, their depths are 0 and 2, and after the reversal the one with
        // depth 2 gets index 0.
        hit.depth = int(i);
        // Layer and order come from this raycaster's canvas, so its hits share them and differ by
        // depth.
        hit.sortingLayer = own->sortingCanvas().sortingLayerID;
        hit.sortingOrder = own->sortingCanvas().sortingOrder;
        hit.worldPosition = hitPoint;
        hit.worldNormal = -facing;
        hit.screenPosition = screenPoint;
        results.push_back(hit);
    }
    // Topmost first within this raycaster.
    std::reverse(results.begin() + long(first), results.end());
    for (size_t i = first; i < results.size(); ++i) results[i].index = float(i - first);
}

void GraphicRaycaster::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::active()) {
        // Active raycasters of other kinds are passed over.
        if (auto* graphics = dynamic_cast<GraphicRaycaster*>(raycaster))
            graphics->RaycastPoint(screenPoint, results);
    }
    // Stable, so hits the comparer ranks equal keep the topmost-first order each raycaster gave
    // them.
    std::stable_sort(results.begin(), results.end(), &EventSystem::RaycastComparer);
}

}  // namespace engine

ENGINE_REFLECT(engine::GraphicRaycaster, "engine.GraphicRaycaster") {
    using T = engine::GraphicRaycaster;
    type.Base<engine::BaseRaycaster>();
    type.Field("ignoreReversedGraphics", &T::ignoreReversedGraphics);
}
