#pragma once
#include "app/Zavrin/Modules/SafeArea/SafeAreaFitter.h"

namespace NEL::GameUtils {

// Fits its element's anchors to the safe area on one axis or both.
class ExtendedSafeArea : public SafeAreaFitter {
public:
    enum class SafeAreaType { FullScreen = 0, Width = 1, Height = 2 };

    SafeAreaType safeAreaType = SafeAreaType::FullScreen;

protected:
    void Apply(const engine::Rect& safeArea, float screenWidth, float screenHeight) override;
};

}  // namespace NEL::GameUtils
