#pragma once
#include "engine/core/Behaviour.h"

namespace Zavrin::Modules::Ads::Scripts {

// Base of the banner viewers of the two ad networks; the ads front forwards show and hide to
// the registered one.
class BannerAdViewer : public engine::Behaviour {
public:
    // Seconds before a failed banner load is tried again.
    static constexpr float RETRY_DELAY_AFTER_ERROR = 10.0f;

    // The visibility last set on an existing banner view.
    bool IsShowing = false;

    virtual void ReloadAd() = 0;
    virtual void DestroyAd() = 0;
    virtual void SetAdVisibility(bool value) = 0;
    // Screen pixels.
    virtual float GetWidthInPixels() = 0;
    virtual float GetHeightInPixels() = 0;
};

}  // namespace Zavrin::Modules::Ads::Scripts
