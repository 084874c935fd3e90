#pragma once
#include "engine/event/Event.h"

namespace YolBase::GameUtils::Scripts {

// An event a Counter raises when its value becomes exactly `value`.
struct CounterValueEvent {
    int value = 0;
    engine::Event<> onValueReached;
};

}  // namespace YolBase::GameUtils::Scripts
