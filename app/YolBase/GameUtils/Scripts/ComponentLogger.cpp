/*
 * Passes the message unchanged to the engine log at info level; registering the method makes it
 * reachable by name.
 */
#include "app/YolBase/GameUtils/Scripts/ComponentLogger.h"

#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts {

void ComponentLogger::Log(std::string message) {
    engine::Log::Info(message);
}

ENGINE_REFLECT(ComponentLogger, "YolBase.GameUtils.Scripts.ComponentLogger") {
    type.Base<engine::Behaviour>();
    type.Method("Log", &ComponentLogger::Log);
}

}  // namespace YolBase::GameUtils::Scripts
