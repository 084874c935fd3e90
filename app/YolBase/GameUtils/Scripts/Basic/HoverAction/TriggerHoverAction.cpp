/*
 * Tracks each container handed to OnDrag and raises enter, stay and exit for it. OnDrag only adds
 * to the shared list; the stays and exits come from FixedUpdate, which tests every entry against
 * the tool's own collider. Start has to run first, as it fetches that collider; without one, a
 * tracked container exits at the next physics step.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/TriggerHoverAction.h"

#include <algorithm>

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/extensions/Collider2DExtension.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

void TriggerHoverAction::Start() {
    _draggable = engine::Ref<Draggable>(GetComponent<Draggable>());
    _selfCollider =
        engine::Ref<engine::Collider2D>(_draggable ? _draggable->GetInteractionCollider() : nullptr);
}

void TriggerHoverAction::OnPointerDown(Draggable&) {}

// May be called repeatedly for the same container: while it is tracked, the early return prevents
// a second enter. After its exit, the next call raises enter again.
void TriggerHoverAction::OnDrag(Draggable&, Container& container) {
    auto tracked = std::find_if(_entities.begin(), _entities.end(),
                                [&](const engine::Ref<Scripts::Entity>& e) { return e.get() == &container; });
    if (tracked != _entities.end()) return;
    _entities.emplace_back(container);
    OnTriggerEnterEvent.Invoke(&container);
}

void TriggerHoverAction::FixedUpdate() {
    // Works on a copy because entries are erased below and handlers may add some through OnDrag. A
    // container added meanwhile is first tested on the next step.
    std::vector<engine::Ref<Scripts::Entity>> snapshot = _entities;
    for (const engine::Ref<Scripts::Entity>& ref : snapshot) {
        Scripts::Entity* entity = ref.get();
        engine::Collider2D* self = _selfCollider.get();
        engine::Collider2D* other = entity ? entity->GetInteractionCollider() : nullptr;
        const bool overlapping =
            self && other && Library::Extensions::Collider2DExtension::IsOverlapping(*self, *other);
        if (overlapping) {
            OnTriggerStayEvent.Invoke(entity);
            continue;
        }
        // Looks the entry up afresh, since earlier erasures shift positions. It compares anchors
        // because get() gives null for every dead container and could not tell two of them apart.
        auto it =
            std::find_if(_entities.begin(), _entities.end(),
                         [&](const engine::Ref<Scripts::Entity>& e) { return e.anchor() == ref.anchor(); });
        if (it != _entities.end()) _entities.erase(it);
        if (entity) OnTriggerExitEvent.Invoke(entity);
    }
}

// Leaves the tracked list alone, so exits still follow from FixedUpdate once the tool has moved
// away.
void TriggerHoverAction::OnPointerUp(Draggable&, Container*) {
    if (AutoResetPosition && _draggable)
        _draggable->ResetPosition(Draggable::ObjectResetType::ResetPosition, 0.5f);
}

ENGINE_REFLECT(TriggerHoverAction, "YolBase.GameUtils.Scripts.Basic.HoverAction.TriggerHoverAction") {
    using T = TriggerHoverAction;
    type.Base<HoverAction>();
    type.Field("AutoResetPosition", &T::AutoResetPosition);
    type.Field("OnTriggerEnterEvent", &T::OnTriggerEnterEvent);
    type.Field("OnTriggerStayEvent", &T::OnTriggerStayEvent);
    type.Field("OnTriggerExitEvent", &T::OnTriggerExitEvent);
}

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
