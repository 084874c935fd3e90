/*
 * Starts one routine per call, which waits, stops the routine last stored in _pendingRoutine and
 * raises the event.
 */
#include "app/YolBase/Core/Scripts/DelayedEvent.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace YolBase::Core::Scripts {

void DelayedEvent::Start() {
    if (invokeAtStart) InvokeDelayedEvent();
}

void DelayedEvent::InvokeDelayedEvent(float delay) {
    _pendingRoutine = StartRoutine(WaitAndInvoke(delay));
}

engine::Routine DelayedEvent::WaitAndInvoke(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Calls for 1 s and then 3 s raise one event, since the first stops the second. Calls for 3 s
    // and then 1 s raise two.
    StopRoutine(_pendingRoutine);
    event.Invoke();
}

ENGINE_REFLECT(DelayedEvent, "YolBase.Core.Scripts.DelayedEvent") {
    using T = DelayedEvent;
    type.Base<ImplicitEvent>();
    type.Field("delayInSeconds", &T::delayInSeconds);
    type.Field("invokeAtStart", &T::invokeAtStart);
    type.Method("InvokeDelayedEvent", static_cast<void (T::*)()>(&T::InvokeDelayedEvent));
    type.Method("InvokeDelayedEvent", static_cast<void (T::*)(float)>(&T::InvokeDelayedEvent));
}

}  // namespace YolBase::Core::Scripts
