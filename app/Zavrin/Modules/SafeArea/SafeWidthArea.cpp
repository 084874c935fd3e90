/*
 * Fits the horizontal anchors when the area changes, while the margin reported to the listener
 * every frame still comes from the area's vertical position.
 */
#include "app/Zavrin/Modules/SafeArea/SafeWidthArea.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

void SafeWidthArea::Apply(const engine::Rect& a, float w, float h) {
    FitAxis(0, a, w, h);
    _bottomMargin = a.y;
    LogApplied(a, w, h);
}

void SafeWidthArea::AfterChangeTest() {
    if (OnBottomMarginChanged) OnBottomMarginChanged(_bottomMargin);
}

ENGINE_REFLECT(SafeWidthArea, "SafeWidthArea") {
    type.Base<SafeAreaFitter>();
}
