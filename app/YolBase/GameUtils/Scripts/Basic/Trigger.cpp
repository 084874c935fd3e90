/*
 * Compares this frame's overlapping containers with those remembered from the last one. Update
 * clears the flags, marks each container hit while raising enter or stay, then removes the
 * unmarked ones and raises their exits. With A hit in frame 1, A and B in frame 2 and B in frame
 * 3, the events are enter A; stay A, enter B; stay B, exit A.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Trigger.h"

#include <algorithm>

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic {

void Trigger::Update() {
    std::vector<engine::Collider2D*> hits = OverlappingInteractionColliders();
    for (auto& entry : _touchingEntities) entry.second = false;
    for (engine::Collider2D* hit : hits) {
        Container* container = OwnerOfHit<Container>(*hit);
        // A container whose tag stops matching while it overlaps stays unmarked and so gets an
        // exit.
        if (!container || container->tagToCompare != tagToCompare) continue;
        // Taken before the events, as a handler of the trigger's own event may destroy the
        // container.
        engine::Ref<Container> ref(container);
        auto it = std::find_if(_touchingEntities.begin(), _touchingEntities.end(),
                               [container](const auto& entry) { return entry.first.get() == container; });
        if (it != _touchingEntities.end()) {
            it->second = true;
            TriggerStayEvent.Invoke();
            if (ref) ref->OnHoverStayEvent.Invoke();
        } else {
            _touchingEntities.emplace_back(ref, true);
            TriggerEnterEvent.Invoke();
            if (ref) ref->OnHoverEnterEvent.Invoke();
        }
    }
    // Entries are removed first and the exits raised afterwards, so that handlers can't disturb
    // the loop over the list.
    std::vector<engine::Ref<Container>> gone;
    for (auto it = _touchingEntities.begin(); it != _touchingEntities.end();) {
        if (it->second && it->first) {
            ++it;
            continue;
        }
        gone.push_back(it->first);
        it = _touchingEntities.erase(it);
    }
    for (auto& container : gone) {
        TriggerExitEvent.Invoke();
        // For a dead container only the trigger's own exit event is raised.
        if (container) container->OnHoverExitEvent.Invoke();
    }
}

ENGINE_REFLECT(Trigger, "YolBase.GameUtils.Scripts.Basic.Trigger") {
    using T = Trigger;
    type.Base<Scripts::Entity>();
    type.Field("TriggerEnterEvent", &T::TriggerEnterEvent);
    type.Field("TriggerStayEvent", &T::TriggerStayEvent);
    type.Field("TriggerExitEvent", &T::TriggerExitEvent);
}

}  // namespace YolBase::GameUtils::Scripts::Basic
