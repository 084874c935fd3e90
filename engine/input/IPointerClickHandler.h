#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// A press and release over the same press target with no drag in between.
// The event data is owned by the input module and lives as long as the pointer.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
