#pragma once
#include "app/YolBase/Core/Scripts/ImplicitEvent.h"
#include "engine/routine/Routine.h"

namespace YolBase::Core::Scripts {

// Raises `event` after a delay in game time. All waits share one pending handle, the one started
// last: a wait that ends first stops that one (possibly itself) and then raises the event, so of
// two overlapping calls the earlier one cancels the later, while a later one that ends first lets
// both raise it. Callers rely on this.
class DelayedEvent : public ImplicitEvent {
public:
    float delayInSeconds = 0.0f;
    bool invokeAtStart = true;

    void Start() override;

    void InvokeDelayedEvent() { InvokeDelayedEvent(delayInSeconds); }
    void InvokeDelayedEvent(float delay);

private:
    engine::Routine WaitAndInvoke(float delay);

    engine::RoutineHandle _pendingRoutine;
};

}  // namespace YolBase::Core::Scripts
