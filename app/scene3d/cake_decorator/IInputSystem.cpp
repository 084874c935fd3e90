/*
 * Decides which object takes a press and remembers it per pointer for the release. OnPointerDown
 * offers the press to the candidates from OverlappingListeners until one returns an object, which
 * is cached in the pointer's slot. OnPointerUp asks that cached object first and turns to the
 * objects under the touch only if it is gone or declines. The scrolling listener comes last among
 * the candidates, so it gets what the others refuse.
 */
#include "app/scene3d/cake_decorator/IInputSystem.h"

#include <algorithm>

#include "app/scene3d/cake_decorator/IOScrollingObject.h"
#include "app/scene3d/cake_decorator/IObject.h"
#include "app/scene3d/cake_decorator/InteractiveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"

namespace cakeMaker {

// The camera reference is copied once here, so a later change of the owner's camera is not
// followed. The owner is held by reference and must outlive this object.
IInputSystem::IInputSystem(InteractiveSystem& owner) : iSystem(owner), camera(owner.camera) {}

int IInputSystem::SlotOf(int pointerId) {
    // Ids outside the array are forced to its ends: -1 uses slot 0, and 12 shares slot 9 with
    // pointer 9, where the later press replaces the earlier.
    return std::clamp(pointerId, 0, SLOT_COUNT - 1);
}

IObject* IInputSystem::OnPointerDown(engine::PointerEventData& eventData) {
    currentEventData = engine::Ref<engine::PointerEventData>(&eventData);
    IObject* listener = nullptr;
    for (const engine::Ref<IObject>& candidate :
         OverlappingListeners({eventData.position.x, eventData.position.y, 0})) {
        // The list holds checked references because one candidate's handler may destroy another
        // before its turn.
        if (!candidate) continue;
        listener = candidate->OnPointerDown(eventData);
        if (listener) break;
    }
    // The result is cached even when it is null, which clears a listener left over from an earlier
    // press.
    cachePointerEventData(eventData, listener);
    currentEventData = {};
    return listener;
}

IObject* IInputSystem::OnPointerUp(engine::PointerEventData& eventData) {
    currentEventData = engine::Ref<engine::PointerEventData>(&eventData);
    IObject* result = nullptr;
    // A cached listener that has since been destroyed (a page arrow rebuilding its page) counts
    // as none, and the release goes to the objects under the touch.
    if (IObject* listener = GetPointerEventListener(eventData.pointerId))
        result = listener->OnPointerUp(eventData);
    if (!result) {
        for (const engine::Ref<IObject>& candidate :
             OverlappingListeners({eventData.position.x, eventData.position.y, 0})) {
            if (!candidate) continue;
            result = candidate->OnPointerUp(eventData);
            if (result) break;
        }
    }
    cachePointerEventData(eventData, nullptr);
    currentEventData = {};
    return result;
}

std::vector<engine::Ref<IObject>> IInputSystem::OverlappingListeners(engine::Vector3 point) {
    std::vector<engine::Ref<IObject>> candidates;
    if (camera) {
        ray = camera->ScreenPointToRay(point);
        // A negative layer number must not be used as a shift count. It is raised to 0, which
        // makes the mask 1, layer 0 alone.
        const int mask = 1 << std::max(0, engine::LayerMask::NameToLayer("Isolated Layer 4"));
        // The hit array holds 10 entries and the ray reaches 500 units, so colliders beyond either
        // limit are not considered.
        const int n = engine::Physics::RaycastNonAlloc(ray, raycastHits, 500.0f, mask);
        bool pallete = false;
        for (int i = 0; i < n; ++i) {
            if (raycastHits[i].collider && raycastHits[i].collider->gameObject().name == "Pallete")
                pallete = true;
        }
        // The query reports nearest first: without the palette in the way the farthest object wins.
        for (int k = 0; k < n; ++k) {
            // With three hits and no palette, k = 0, 1, 2 picks hits 2, 1, 0; with the palette
            // among them it picks 0, 1, 2.
            const engine::RaycastHit& hit = raycastHits[pallete ? k : n - 1 - k];
            if (!hit.collider) continue;
            if (IObject* object = iSystem.Registered(hit.collider->GetInstanceID())) {
                candidates.emplace_back(object);
            }
        }
    }
    // Added even when there is no camera or no hit, so a touch on empty space can still reach the
    // scrolling listener.
    candidates.emplace_back(static_cast<IObject*>(iSystem.ScrollingListner()));
    return candidates;
}

void IInputSystem::cachePointerEventData(engine::PointerEventData& eventData, IObject* listener) {
    PointerEvent& slot = pointerEvents[SlotOf(eventData.pointerId)];
    slot.eventData = engine::Ref<engine::PointerEventData>(&eventData);
    slot.iObject = engine::Ref<IObject>(listener);
}

IObject* IInputSystem::GetPointerEventListener(int pointerId) const {
    return pointerEvents[SlotOf(pointerId)].iObject.get();
}

}  // namespace cakeMaker
