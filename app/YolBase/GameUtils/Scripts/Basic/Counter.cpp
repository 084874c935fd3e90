/*
 * Adds to a value and raises events in a fixed order: the change itself, the entries for that
 * exact value, then the target event, at once or through a delayed routine. The later checks read
 * currValue afresh, so a listener that changes it affects them.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Counter.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace YolBase::GameUtils::Scripts {

void Counter::IncreaseValueBy(int value) {
    currValue += value;
    onValueIncreased.Invoke(currValue);
    for (size_t i = 0; i < onValueReachedEvents.size(); ++i) {
        // A listener may change the list; index it afresh each time.
        if (onValueReachedEvents[i].value == currValue) onValueReachedEvents[i].onValueReached.Invoke();
    }
    if (currValue < targetValue) return;
    // Each call at or above the target starts its own wait, so two quick calls give two events.
    if (targetReachedDelay != 0.0f)
        StartRoutine(RaiseTargetReachedLater(targetReachedDelay));
    else
        onTargetReached.Invoke(currValue);
}

// The delay is a copy, so changing targetReachedDelay does not alter a wait already begun.
engine::Routine Counter::RaiseTargetReachedLater(float delay) {
    co_await engine::WaitForSeconds(delay);
    onTargetReached.Invoke(currValue);
}

ENGINE_REFLECT(CounterValueEvent, "YolBase.GameUtils.Scripts.CounterValueEvent") {
    type.Field("value", &CounterValueEvent::value);
    type.Field("onValueReached", &CounterValueEvent::onValueReached);
}

ENGINE_REFLECT(Counter, "YolBase.GameUtils.Scripts.Counter") {
    using T = Counter;
    type.Base<engine::Behaviour>();
    type.Field("currValue", &T::currValue);
    type.Field("targetValue", &T::targetValue);
    type.Field("targetReachedDelay", &T::targetReachedDelay);
    type.Field("onValueIncreased", &T::onValueIncreased);
    type.Field("onTargetReached", &T::onTargetReached);
    type.Field("onValueReachedEvents", &T::onValueReachedEvents);
    type.Method("IncreaseValueBy", &T::IncreaseValueBy);
}

}  // namespace YolBase::GameUtils::Scripts
