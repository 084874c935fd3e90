#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// The pointer moved far enough from the press (EventSystem::pixelDragThreshold) for this drag target to start
// dragging. The event data is owned by the input module and lives as long as the pointer.
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
