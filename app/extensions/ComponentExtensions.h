#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace Library::Extensions {

// Delayed and waiting calls: routines hosted by the given behaviour, so they end with it (its
// object disabled or destroyed, or the routine stopped) and the pending action never runs.
class ComponentExtensions {
public:
    // Runs `action` after `delay` seconds (game time, or real time when `realTime`); never
    // inside this call, not even with delay 0. A missing action is skipped.
    static void Invoke(engine::Behaviour& mb, std::function<void()> action, float delay, bool realTime = false);
    // Runs `action` once `func` holds (asked once per frame). The action is required: without
    // one the routine fails when the wait ends.
    static engine::RoutineHandle WaitUntilAndInvoke(engine::Behaviour& behaviour, std::function<bool()> func,
                                                    std::function<void()> action);
};

}  // namespace Library::Extensions
