#pragma once
#include <functional>

#include "app/Zavrin/Modules/SafeArea/SafeAreaFitter.h"

// Fits its element's vertical anchors to the safe area.
class SafeHeightArea : public SafeAreaFitter {
public:
    // The safe area's bottom inset in screen pixels, as last applied.
    float _bottomMargin = 0.0f;
    // Called every frame with _bottomMargin, changed or not; code sets it, none by default.
    std::function<void(float)> OnBottomMarginChanged;

protected:
    void Apply(const engine::Rect& safeArea, float screenWidth, float screenHeight) override;
    void AfterChangeTest() override;
};
