#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// The pointer moved during a drag; sent on frames with movement only. Implementing it makes the object a drag
// target. The event data is owned by the input module and lives as long as the pointer.
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
