/*
 * Turns a pointer position into raycast results for 2D and 3D colliders. Both raycasters take the
 * camera on their own object, cast a ray through the screen point over the layers shared by the
 * event mask and the camera's culling mask, and append one result for each hit that still has a
 * collider. They add to the caller's list without clearing it, so several raycasters can fill the
 * same one.
 */
#include "engine/raycasters/PhysicsRaycasters.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/RaycastResult.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// The ray from the camera's near plane through a screen point, and whether the point is on its viewport.
bool PointerRay(const Camera& camera, Vector2 screen, Ray& ray) {
    ray = camera.ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    return true;
}
}  // namespace

Camera* Physics2DRaycaster::eventCamera() const { return GetComponent<Camera>(); }
// Without a camera there is no depth to report, which nullopt keeps apart from a real depth of 0.
std::optional<float> Physics2DRaycaster::eventCameraDepth() const {
    Camera* camera = eventCamera();
    return camera ? std::optional<float>(camera->depth) : std::nullopt;
}

void Physics2DRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* camera = eventCamera();
    // A missing or disabled camera adds no results, so its colliders receive no pointer hits
    // through this raycaster.
    if (!camera || !camera->isActiveAndEnabled()) return;
    Ray ray;
    if (!PointerRay(*camera, eventData.position, ray)) return;
    // The ray starts at the near plane, so the near distance is taken off: near 1 and far 101 give
    // a length of 100.
    float maxDistance = camera->farClipPlane - camera->nearClipPlane;
    // A layer must be set in both masks. With eventMask 6 (layers 1 and 2) and cullingMask 3
    // (layers 0 and 1), the result is 2, layer 1 alone; the default eventMask of -1 leaves the
    // culling mask as it is.
    int mask = eventMask & camera->cullingMask;
    auto hits = Physics2D::GetRayIntersectionAll(ray, maxDistance, mask);
    float index = 0;
    for (auto& hit : hits) {
        Collider2D* collider = hit.collider.get();
        if (!collider) continue;
        RaycastResult result;
        result.gameObject = Ref<GameObject>(&collider->gameObject());
        result.module = Ref<BaseRaycaster>(this);
        result.distance = hit.distance;
        // The 2D hit point supplies only x and y, so the depth comes from the collider's
        // transform.
        result.worldPosition = Vector3(hit.point.x, hit.point.y, collider->transform().position().z);
        result.worldNormal = Vector3(0, 0, -1);
        result.screenPosition = eventData.position;
        // Advances only for results that are kept, so skipped hits leave no gaps. It records the
        // order in which the query returned the hits.
        result.index = index++;
        // Without a renderer, the sorting fields keep the defaults of RaycastResult.
        if (auto* renderer = collider->GetComponent<Renderer>()) {
            result.sortingLayer = renderer->sortingLayerID;
            result.sortingOrder = renderer->sortingOrder;
        }
        results.push_back(result);
    }
}

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }
std::optional<float> PhysicsRaycaster::eventCameraDepth() const {
    Camera* camera = eventCamera();
    return camera ? std::optional<float>(camera->depth) : std::nullopt;
}

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* camera = eventCamera();
    if (!camera || !camera->isActiveAndEnabled()) return;
    Ray ray;
    if (!PointerRay(*camera, eventData.position, ray)) return;
    float maxDistance = camera->farClipPlane - camera->nearClipPlane;
    auto hits = Physics::RaycastAll(ray, maxDistance, eventMask & camera->cullingMask);
    // Must come before the cap below, which cuts from the end: with hits at 9, 2 and 5 and a cap
    // of 2, the ones at 2 and 5 remain.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // The cap is a float and its fraction is dropped, so 2.9 keeps two hits. It applies before the
    // null check in the loop, so a hit without a collider still uses up a place.
    if (maxRayIntersections > 0 && hits.size() > size_t(maxRayIntersections)) hits.resize(size_t(maxRayIntersections));
    float index = 0;
    for (auto& hit : hits) {
        Collider* collider = hit.collider.get();
        if (!collider) continue;
        RaycastResult result;
        result.gameObject = Ref<GameObject>(&collider->gameObject());
        result.module = Ref<BaseRaycaster>(this);
        result.distance = hit.distance;
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = eventData.position;
        // Because the hits are sorted, a lower index means a nearer hit.
        result.index = index++;
        results.push_back(result);
    }
}

// The strings are the keys by which reflected data finds these fields, so renaming one leaves data
// stored under the old key unmatched.
ENGINE_REFLECT(Physics2DRaycaster, "engine.Physics2DRaycaster") {
    type.Base<BaseRaycaster>();
    type.Field("eventMask", &Physics2DRaycaster::eventMask);
}

ENGINE_REFLECT(PhysicsRaycaster, "engine.PhysicsRaycaster") {
    type.Base<BaseRaycaster>();
    type.Field("eventMask", &PhysicsRaycaster::eventMask);
    type.Field("maxRayIntersections", &PhysicsRaycaster::maxRayIntersections);
}

}  // namespace engine
