/*
 * Decides whether a mask is in effect and whether a pointer position passes it. The graphic and
 * rect transform are looked up on each call, so adding or removing a graphic takes effect at once.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Graphic* Mask::graphic() const {
    return GetComponent<Graphic>();
}
RectTransform* Mask::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}
bool Mask::MaskEnabled() const {
    return isActiveAndEnabled() && graphic() != nullptr;
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
    RectTransform* rect = rectTransform();
    // A mask that is not in effect rejects nothing, so the point passes.
    if (!MaskEnabled() || !rect) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

}  // namespace engine

ENGINE_REFLECT(engine::Mask, "engine.Mask") {
    type.Base<engine::Behaviour>();
    type.Field("showMaskGraphic", &engine::Mask::showMaskGraphic);
}
