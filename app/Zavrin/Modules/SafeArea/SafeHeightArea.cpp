/*
 * Fits the vertical anchors when the area changes and keeps its bottom inset, which the listener
 * then receives every frame, including the frame of the change.
 */
#include "app/Zavrin/Modules/SafeArea/SafeHeightArea.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

void SafeHeightArea::Apply(const engine::Rect& a, float w, float h) {
    FitAxis(1, a, w, h);
    _bottomMargin = a.y;
    LogApplied(a, w, h);
}

void SafeHeightArea::AfterChangeTest() {
    if (OnBottomMarginChanged) OnBottomMarginChanged(_bottomMargin);
}

ENGINE_REFLECT(SafeHeightArea, "SafeHeightArea") {
    type.Base<SafeAreaFitter>();
}
