#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// Sent to the drag target at the press, before any movement: the place to reset drag state or turn
// useDragThreshold off. The event data is owned by the input module and lives as long as the pointer.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
