#pragma once
#include "app/Zavrin/Modules/Ads/Scripts/BannerAdViewer.h"

namespace Zavrin::Modules::Ads::Scripts {

// The second network's banner viewer: the region of that network has no banner, so every call
// does nothing and the size is 0 x 0.
class IronSourceBannerAdViewer : public BannerAdViewer {
public:
    void ReloadAd() override {}
    void DestroyAd() override {}
    void SetAdVisibility(bool) override {}
    float GetWidthInPixels() override { return 0.0f; }
    float GetHeightInPixels() override { return 0.0f; }
};

}  // namespace Zavrin::Modules::Ads::Scripts
