#pragma once
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/Entity.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/HoverAction.h"
#include "engine/event/Event.h"
#include "engine/physics2d/Collider2D.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

// Reports the containers the tool touches: enter on the first hover of a container, then on
// every physics step a stay while its bounds still overlap the tool's, or an exit (and it is
// no longer tracked). A tracked container that died is dropped without an event.
class TriggerHoverAction : public HoverAction {
public:
    bool AutoResetPosition = false;
    engine::Event<Scripts::Entity*> OnTriggerEnterEvent;
    engine::Event<Scripts::Entity*> OnTriggerStayEvent;
    engine::Event<Scripts::Entity*> OnTriggerExitEvent;

    void Start() override;
    void FixedUpdate() override;

    void OnPointerDown(Draggable& draggable) override;
    void OnDrag(Draggable& draggable, Container& container) override;
    void OnPointerUp(Draggable& draggable, Container* container) override;

    int trackedCount() const { return int(_entities.size()); }

private:
    engine::Ref<Draggable> _draggable;
    engine::Ref<engine::Collider2D> _selfCollider;
    std::vector<engine::Ref<Scripts::Entity>> _entities;
};

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
