#include "app/Zavrin/Modules/SafeArea/SafeHeightArea.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

void SafeHeightArea::Apply(const engine::Rect& a, float w, float h) {
    engine::Vector2 min = _panel->anchorMin();
    engine::Vector2 max = _panel->anchorMax();
    min.y = a.y / h;
    max.y = (a.y + a.height) / h;
    _panel->SetAnchorMin(min);
    _panel->SetAnchorMax(max);
    _bottomMargin = a.y;
    LogApplied(a, w, h);
}

void SafeHeightArea::AfterChangeTest() {
    if (OnBottomMarginChanged) OnBottomMarginChanged(_bottomMargin);
}

ENGINE_REFLECT(SafeHeightArea, "SafeHeightArea") {
    type.Base<SafeAreaFitter>();
}
