#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

// A bare event that scene data raises through InvokeGameEvent.
class GameEvent : public engine::Behaviour {
public:
    engine::Event<> Event;

    void InvokeGameEvent() { Event.Invoke(); }
};
