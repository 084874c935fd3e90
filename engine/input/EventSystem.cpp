/*
 * Keeps a list of enabled event systems, runs the input module of the front one from a frame hook,
 * and gathers and orders the hits under a pointer. OnEnable and OnDisable maintain the list,
 * current() reads its front, and DispatchFrame goes from there to the module. RaycastAll lets the
 * active raycasters append to one list, then sorts it with RaycastComparer so the best hit comes
 * first.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/BaseRaycaster.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerInputModule.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

// The initialiser installs the hook during static initialisation; nothing reads the value
// afterwards.
[[maybe_unused]] const int dispatchHook = FrameHooks::Add(
    FramePhase::PointerEvents, [] { EventSystem::DispatchFrame(); }, 0, "pointer events");
}  // namespace

ENGINE_STATICS_RESET(EventSystem) {
    Enabled().clear();
}

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    // The search keeps a system from being listed twice, and appending keeps the longest enabled
    // one in front.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
    auto& list = Enabled();
    // Removing the front makes the next oldest system current. With X and Y enabled in that order,
    // disabling X promotes Y, and enabling X again puts it behind Y.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::Start() {
    if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    selected_ = Ref<GameObject>(selected);
}

PointerInputModule* EventSystem::currentInputModule() const {
    for (PointerInputModule* module : GetComponents<PointerInputModule>()) {
        // When several modules are enabled, the first in the returned list wins.
        if (module->enabled()) return module;
    }
    return nullptr;
}

bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.get();
    BaseRaycaster* mb = b.module.get();
    if (ma != mb && ma && mb) {
        std::optional<float> da = ma->eventCameraDepth();
        std::optional<float> db = mb->eventCameraDepth();
        // Depth decides only when both raycasters have one. An overlay canvas has none, so against
        // a camera raycaster it falls through to the priorities, where a sort order of 0 beats
        // INT_MIN.
        if (da && db && *da != *db) return *da > *db;
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority()) {
            return ma->renderOrderPriority() > mb->renderOrderPriority();
        }
    }
    if (a.sortingLayer != b.sortingLayer) {
        // Layers compare by their place in the project's drawing order, not by id.
        int la = SortingLayer::GetLayerValueFromID(a.sortingLayer);
        int lb = SortingLayer::GetLayerValueFromID(b.sortingLayer);
        if (la != lb) return la > lb;
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (ma == mb && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::active()) {
        // Hits appended before an exception stay in the list, and the next raycaster is still
        // asked.
        Guarded("Raycast", raycaster, [&] { raycaster->Raycast(eventData, results); });
    }
    std::stable_sort(results.begin(), results.end(), &EventSystem::RaycastComparer);
}

bool EventSystem::IsPointerOverGameObject(int) const {
    PointerInputModule* module = currentInputModule();
    return module && module->IsPointerOverGameObject();
}

void EventSystem::DispatchFrame() {
    EventSystem* system = current();
    if (!system || !system->isActiveAndEnabled()) return;
    // The first test covers an unset blocker, since calling an empty std::function throws.
    if (pointerBlocker && pointerBlocker()) return;
    if (PointerInputModule* module = system->currentInputModule()) module->Process();
}

}  // namespace engine

ENGINE_REFLECT(engine::EventSystem, "engine.EventSystem") {
    using T = engine::EventSystem;
    type.Base<engine::Behaviour>();
    type.Field("pixelDragThreshold", &T::pixelDragThreshold);
    type.Field("sendNavigationEvents", &T::sendNavigationEvents);
    type.Field("firstSelectedGameObject", &T::firstSelectedGameObject);
    type.Method("SetSelectedGameObject", &T::SetSelectedGameObject);
}
