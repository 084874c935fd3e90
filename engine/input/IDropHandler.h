#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// A drag was released over this object; sent before the drag target's end-drag.
// The event data is owned by the input module and lives as long as the pointer.
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
