#pragma once
#include <functional>

#include "app/Zavrin/Modules/SafeArea/SafeAreaFitter.h"

// Fits its element's horizontal anchors to the safe area. Its margin, like the height
// fitter's, is the bottom inset.
class SafeWidthArea : public SafeAreaFitter {
public:
    float _bottomMargin = 0.0f;
    // Called every frame with _bottomMargin, changed or not; code sets it, none by default.
    std::function<void(float)> OnBottomMarginChanged;

protected:
    void Apply(const engine::Rect& safeArea, float screenWidth, float screenHeight) override;
    void AfterChangeTest() override;
};
