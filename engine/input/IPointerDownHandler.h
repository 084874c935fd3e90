#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// A press began over the object (or over a descendant without a handler of its own).
// The event data is owned by the input module and lives as long as the pointer.
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
