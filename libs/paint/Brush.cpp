/*
 * Both setters store the new value before raising onChanged, so a listener that reads the brush
 * sees it.
 */
#include "libs/paint/Brush.h"

namespace libs::paint {

void Brush::SetColor(engine::Color value, bool, bool notify) {
    color_ = value;
    if (notify) onChanged.Invoke();
}

void Brush::SetTexture(engine::Texture2D* texture, bool, bool notify, bool) {
    texture_ = engine::Ref<engine::Texture2D>(texture);
    if (notify) onChanged.Invoke();
}

}  // namespace libs::paint
