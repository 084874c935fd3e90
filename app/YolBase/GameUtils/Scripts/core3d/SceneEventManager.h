#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace YolCore3d {

// Events that scene data, buttons and animations raise by index, optionally after a delay in
// game seconds and only while switched on. A delayed event already on its way still fires when
// its record is switched off meanwhile.
class SceneEventManager : public engine::Behaviour {
public:
    struct EventData {
        float Delay = 0.0f;  // seconds
        bool IsInvokable = true;
        engine::Event<> Event;
    };

    std::vector<EventData> EventList;

    // Throw engine::ArgumentOutOfRangeError for an index outside the list.
    void InvokeEventAtIndex(int index);
    void EnableEvent(int index);
    void DisableEvent(int index);
    // "index_delay", such as "2_1.5" ('.' is the decimal point whatever the locale). A text that
    // does not parse, an index outside the list or a delay that is not finite is logged as
    // "Error while parsing index and delay: <reason>" and raises nothing.
    void InvokeEventAtIndexWithDelay(std::string indexAndDelay);

private:
    EventData& At(int index);
    engine::Routine RaiseAfter(int index, float seconds);
};

}  // namespace YolCore3d
