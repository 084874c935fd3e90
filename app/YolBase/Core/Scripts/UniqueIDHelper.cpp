/*
 * Registers the component under its name with Behaviour as base, exposing no fields or methods.
 */
#include "app/YolBase/Core/Scripts/UniqueIDHelper.h"

#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

ENGINE_REFLECT(UniqueIDHelper, "YolBase.Core.Scripts.UniqueIDHelper") {
    type.Base<engine::Behaviour>();
}

}  // namespace YolBase::Core::Scripts
