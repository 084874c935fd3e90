#pragma once

namespace engine {

// The pointer event kinds an EventTrigger entry can listen to. The numbers are those scene data
// may spell instead of the names; the gaps are kinds this engine never sends.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

}  // namespace engine
