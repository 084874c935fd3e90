/*
 * Raises events once the tool has overlapped one container for TimeInSeconds without a break.
 * OnDrag chooses the container and restarts the count, and Update does the timing every frame,
 * even when the pointer is still.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/TimerHoverAction.h"

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/extensions/Collider2DExtension.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

void TimerHoverAction::Start() {
    _draggable = engine::Ref<Draggable>(GetComponent<Draggable>());
    _selfCollider =
        engine::Ref<engine::Collider2D>(_draggable ? _draggable->GetInteractionCollider() : nullptr);
    // The tool's own collider marks "nothing hovered", so the first container's collider always
    // differs from it.
    _hoverCollider = _selfCollider;
}

void TimerHoverAction::ClearCurrent() {
    _hoverCollider = _selfCollider;
    _hoverEntity = {};
}

void TimerHoverAction::OnPointerDown(Draggable&) {}

void TimerHoverAction::OnDrag(Draggable&, Container& container) {
    engine::Collider2D* collider = container.GetInteractionCollider();
    // Repeated drag events over the same container must not restart the count.
    if (!collider || collider == _hoverCollider.get()) return;
    _hoverCollider = engine::Ref<engine::Collider2D>(collider);
    _hoverEntity = engine::Ref<Container>(container);
    _timeElapsed = 0.0f;
}

void TimerHoverAction::Update() {
    if (!_hoverEntity.IsAssigned()) return;
    Container* entity = _hoverEntity.get();
    engine::Collider2D* hover = _hoverCollider.get();
    engine::Collider2D* self = _selfCollider.get();
    // A container that was assigned but has since been destroyed ends up here and is dropped.
    if (!entity || !hover || !self) {
        ClearCurrent();
        return;
    }
    if (!Library::Extensions::Collider2DExtension::IsOverlapping(*self, *hover)) {
        // The container is kept, so coming back to it starts again from zero.
        _timeElapsed = 0.0f;
        return;
    }
    _timeElapsed += engine::Time::deltaTime;
    // With TimeInSeconds 2 and frames of 0.5 s, the fourth overlapping frame passes this test.
    if (_timeElapsed < TimeInSeconds) return;
    // Copied because ClearCurrent empties `_hoverEntity`. Clearing also lets a later drag event
    // over the same container start a new count.
    engine::Ref<Container> reached = _hoverEntity;
    ClearCurrent();
    OnTimerEnd.Invoke();
    // Tested again, as a listener of OnTimerEnd may have destroyed the container.
    if (reached) reached->OnHoverInteractionEvent.Invoke();
}

void TimerHoverAction::OnPointerUp(Draggable&, Container*) {
    if (AutoResetPosition && _draggable)
        _draggable->ResetPosition(Draggable::ObjectResetType::ResetPosition, 0.5f);
}

ENGINE_REFLECT(TimerHoverAction, "YolBase.GameUtils.Scripts.Basic.HoverAction.TimerHoverAction") {
    using T = TimerHoverAction;
    type.Base<HoverAction>();
    type.Field("TimeInSeconds", &T::TimeInSeconds);
    type.Field("AutoResetPosition", &T::AutoResetPosition);
    type.Field("OnTimerEnd", &T::OnTimerEnd);
}

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
