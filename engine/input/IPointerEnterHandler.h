#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// The pointer moved onto the object or one of its descendants, pressed or not.
// The event data is owned by the input module and lives as long as the pointer.
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
