#pragma once
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/HoverAction.h"
#include "engine/event/Event.h"
#include "engine/physics2d/Collider2D.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

// Raises OnTimerEnd, then the container's OnHoverInteractionEvent, once the tool has overlapped
// one hovered container for TimeInSeconds without a break (frame time; a break restarts the
// count). The count runs whether or not the tool is still held.
class TimerHoverAction : public HoverAction {
public:
    float TimeInSeconds = 0.0f;
    bool AutoResetPosition = false;
    engine::Event<> OnTimerEnd;

    void Start() override;
    void Update() override;

    void OnPointerDown(Draggable& draggable) override;
    void OnDrag(Draggable& draggable, Container& container) override;
    void OnPointerUp(Draggable& draggable, Container* container) override;

    float timeElapsed() const { return _timeElapsed; }

private:
    void ClearCurrent();

    engine::Ref<Draggable> _draggable;
    engine::Ref<engine::Collider2D> _selfCollider;
    // Equal to _selfCollider while no container is current.
    engine::Ref<engine::Collider2D> _hoverCollider;
    engine::Ref<Container> _hoverEntity;
    float _timeElapsed = 0.0f;
};

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
