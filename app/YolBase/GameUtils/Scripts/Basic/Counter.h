#pragma once
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/CounterValueEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace YolBase::GameUtils::Scripts {

// Counts game progress. Every IncreaseValueBy raises onValueIncreased, the entries for the new
// value and, while the value is at or above the target, onTargetReached (again on every later
// call). Writing the fields directly raises nothing.
class Counter : public engine::Behaviour {
public:
    int currValue = 0;
    int targetValue = 3;
    // Seconds of game time between reaching the target and the event; 0 raises it at once.
    float targetReachedDelay = 0.0f;
    engine::Event<int> onValueIncreased;
    // Carries the value as it is when the event fires (after the delay, if any).
    engine::Event<int> onTargetReached;
    std::vector<CounterValueEvent> onValueReachedEvents;

    // `value` may be any integer, negative included.
    void IncreaseValueBy(int value);

private:
    engine::Routine RaiseTargetReachedLater(float delay);
};

}  // namespace YolBase::GameUtils::Scripts
