/*
 * Computes a padded clip rectangle and filters pointer hits against the same padding. The hit test
 * hands `padding` to RectTransformUtility instead of using clipRect, so a change to how padding is
 * applied must be made for both.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* RectMask2D::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Rect RectMask2D::clipRect() const {
    RectTransform* rect = rectTransform();
    if (!rect) return Rect();
    Rect r = rect->rect();
    // With x from -50 to 50, padding.x 10 and padding.z 20, the clip runs from -40 to 30. Negative
    // padding widens it.
    return Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z,
                            r.yMax() - padding.w);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
    RectTransform* rect = rectTransform();
    // An inactive mask lets every point through.
    if (!isActiveAndEnabled() || !rect) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera, padding);
}

}  // namespace engine

ENGINE_REFLECT(engine::RectMask2D, "engine.RectMask2D") {
    using T = engine::RectMask2D;
    type.Base<engine::Behaviour>();
    type.Field("padding", &T::padding);
    type.Field("softness", &T::softness);
}
