#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// A scroll wheel turned over the object; the amount is eventData.scrollDelta.
// The event data is owned by the input module and lives as long as the pointer.
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
