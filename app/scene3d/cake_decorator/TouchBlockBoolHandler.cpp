/*
 * Registers the touch handler with the reflection system, along with its base type.
 */
#include "app/scene3d/cake_decorator/TouchBlockBoolHandler.h"

#include "engine/reflect/TypeRegistry.h"

namespace cakeMaker {

ENGINE_REFLECT(TouchBlockBoolHandler, "cakeMaker.TouchBlockBoolHandler") {
    type.Base<engine::Behaviour>();
}

}  // namespace cakeMaker
