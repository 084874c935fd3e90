#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace YolBase::GameUtils::Scripts {

// Writes a log line; scene data binds it to trace events.
class ComponentLogger : public engine::Behaviour {
public:
    void Log(std::string message);
};

}  // namespace YolBase::GameUtils::Scripts
