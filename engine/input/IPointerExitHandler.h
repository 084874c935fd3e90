#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// The pointer left the object and all of its descendants.
// The event data is owned by the input module and lives as long as the pointer.
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
