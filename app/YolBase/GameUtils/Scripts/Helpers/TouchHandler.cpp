/*
 * Only registers the type, so that scene data can name it.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/TouchHandler.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REFLECT(TouchHandler, "TouchHandler") {
    type.Base<engine::Behaviour>();
}
