#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace YolBase::Core::Scripts {

// A bare event that scene data raises through Invoke.
class ImplicitEvent : public engine::Behaviour {
public:
    engine::Event<> event;

    void Invoke() { event.Invoke(); }
};

}  // namespace YolBase::Core::Scripts
