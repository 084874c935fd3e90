// Registry entries of the object model's own types, so scene data can set and bind them.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(GameObject, "engine.GameObject") {
    type.Method("SetActive", &GameObject::SetActive);
}

ENGINE_REFLECT(Component, "engine.Component") {}

ENGINE_REFLECT(Behaviour, "engine.Behaviour") {
    type.Base<Component>();
    type.Method("SetEnabled", &Behaviour::SetEnabled);
    type.Method("StopAllRoutines", &Behaviour::StopAllRoutines);
    type.Method("CancelInvoke", static_cast<void (Behaviour::*)()>(&Behaviour::CancelInvoke));
}

// Transform placement in data is local: {"position": [x, y, z], "rotation": [ex, ey, ez], "scale": [...]}.
ENGINE_REFLECT(Transform, "engine.Transform") {
    type.Base<Component>();
    type.Property("position", &Transform::localPosition, &Transform::SetLocalPosition);
    type.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    type.Property("rotation", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    type.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    type.Property("scale", &Transform::localScale, &Transform::SetLocalScale);
    type.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace engine
