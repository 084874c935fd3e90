/*
 * Registers ImplicitEvent with the type registry, exposing its event and Invoke by name for data
 * to bind to.
 */
#include "app/YolBase/Core/Scripts/ImplicitEvent.h"

#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

ENGINE_REFLECT(ImplicitEvent, "YolBase.Core.Scripts.ImplicitEvent") {
    type.Base<engine::Behaviour>();
    type.Field("event", &ImplicitEvent::event);
    type.Method("Invoke", &ImplicitEvent::Invoke);
}

}  // namespace YolBase::Core::Scripts
