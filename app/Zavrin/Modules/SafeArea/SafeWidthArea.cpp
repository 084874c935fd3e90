#include "app/Zavrin/Modules/SafeArea/SafeWidthArea.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

void SafeWidthArea::Apply(const engine::Rect& a, float w, float h) {
    engine::Vector2 min = _panel->anchorMin();
    engine::Vector2 max = _panel->anchorMax();
    min.x = a.x / w;
    max.x = (a.x + a.width) / w;
    _panel->SetAnchorMin(min);
    _panel->SetAnchorMax(max);
    _bottomMargin = a.y;
    LogApplied(a, w, h);
}

void SafeWidthArea::AfterChangeTest() {
    if (OnBottomMarginChanged) OnBottomMarginChanged(_bottomMargin);
}

ENGINE_REFLECT(SafeWidthArea, "SafeWidthArea") {
    type.Base<SafeAreaFitter>();
}
