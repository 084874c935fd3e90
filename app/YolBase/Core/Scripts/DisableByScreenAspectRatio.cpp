/*
 * Compares the main camera's aspect with the limit once, in Awake, so later changes of screen
 * shape have no effect. A ratio equal to the limit also hides the object; without a main camera it
 * is left alone.
 */
#include "app/YolBase/Core/Scripts/DisableByScreenAspectRatio.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace YolBase::Core::Scripts {

void DisableByScreenAspectRatio::Awake() {
    engine::Camera* camera = engine::Camera::main();
    if (camera && camera->aspect() <= minScreenRatioToDisable) gameObject().SetActive(false);
}

ENGINE_REFLECT(DisableByScreenAspectRatio, "YolBase.Core.Scripts.DisableByScreenAspectRatio") {
    type.Base<engine::Behaviour>();
    type.Field("minScreenRatioToDisable", &DisableByScreenAspectRatio::minScreenRatioToDisable);
}

}  // namespace YolBase::Core::Scripts
