#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace YolBase::Core::Scripts {

// A list of events raised in order, or one by index.
class EventSequence : public engine::Behaviour {
public:
    std::vector<engine::Event<>> events;

    void InvokeEventSequence();
    // An index outside the list raises engine::Error "Index out of bounds, index: i, length: n".
    void InvokeAtIndex(int index);
};

}  // namespace YolBase::Core::Scripts
