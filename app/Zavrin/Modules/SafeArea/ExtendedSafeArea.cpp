#include "app/Zavrin/Modules/SafeArea/ExtendedSafeArea.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace NEL::GameUtils {

void ExtendedSafeArea::Apply(const engine::Rect& a, float w, float h) {
    engine::Vector2 min = _panel->anchorMin();
    engine::Vector2 max = _panel->anchorMax();
    const bool horizontal = safeAreaType != SafeAreaType::Height;
    const bool vertical = safeAreaType != SafeAreaType::Width;
    if (horizontal) {
        min.x = a.x / w;
        max.x = (a.x + a.width) / w;
    }
    if (vertical) {
        min.y = a.y / h;
        max.y = (a.y + a.height) / h;
    }
    _panel->SetAnchorMin(min);
    _panel->SetAnchorMax(max);
    LogApplied(a, w, h);
}

ENGINE_REFLECT_ENUM(ExtendedSafeArea::SafeAreaType, "NEL.GameUtils.ExtendedSafeArea.SafeAreaType",
                    {{"FullScreen", 0}, {"Width", 1}, {"Height", 2}});

ENGINE_REFLECT(ExtendedSafeArea, "NEL.GameUtils.ExtendedSafeArea") {
    type.Base<SafeAreaFitter>();
    type.Field("safeAreaType", &ExtendedSafeArea::safeAreaType);
}

}  // namespace NEL::GameUtils
