#pragma once
#include "engine/event/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A clickable control: onClick fires on a left click while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Clicks it from code (only while interactable).
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
