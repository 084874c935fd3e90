#pragma once
#include "engine/input/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// The drag ended with the release, after pointer-up, click and drop.
// The event data is owned by the input module and lives as long as the pointer.
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
