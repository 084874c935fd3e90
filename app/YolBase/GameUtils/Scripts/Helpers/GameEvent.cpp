/*
 * Registers the event and its raising method by name for scene data.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/GameEvent.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REFLECT(GameEvent, "GameEvent") {
    type.Base<engine::Behaviour>();
    type.Field("Event", &GameEvent::Event);
    type.Method("InvokeGameEvent", &GameEvent::InvokeGameEvent);
}
