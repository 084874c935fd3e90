#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// The press this object received ended, wherever the pointer is now; also sent when another object starts
// dragging the press. The event data is owned by the input module and lives as long as the pointer.
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
