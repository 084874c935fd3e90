/*
 * Writes the requested name to the log and keeps no state; scene data calls it by name.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/Test.h"

#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

void Test::SwitchIcon(std::string iconName) {
    engine::Log::Info("Alternate app icon requested: " + iconName);
}

ENGINE_REFLECT(Test, "Test") {
    type.Base<engine::Behaviour>();
    type.Method("SwitchIcon", &Test::SwitchIcon);
}
