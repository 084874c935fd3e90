#pragma once
#include <memory>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdSize.h"
#include "sdk/ads/AdValue.h"
#include "sdk/ads/ResponseInfo.h"
#include "sdk/common/SdkEvent.h"

namespace sdk::ads {

namespace detail {
struct BannerState;
}

// A banner view of the first network: a strip at its position inside the safe area, on screen
// while the view is shown and an ad has loaded into it. A view is shown when created; Hide and
// Show switch it, and an ad that loads into a hidden view stays hidden. Main thread only; its
// events are raised on the network's event thread (see MobileAds).
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    // Destroys the view.
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Loads an ad into the view ("ads.networkOne.banner.load" and "fill"); a later load replaces
    // the shown ad once it arrives. Raises loaded, then impression and paid when the view is
    // shown, or load failed.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Removes the strip; later calls and pending loads do nothing.
    void Destroy();

    // The view's size in screen pixels; 0 once destroyed.
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    // The response of the loaded ad; empty before one loads.
    ResponseInfo GetResponseInfo() const;

    bool IsShown() const;
    bool IsLoaded() const;
    bool IsDestroyed() const;
    // The strip's overlay panel (0 before an ad loads or once destroyed).
    int panelId() const;

    common::SdkEvent<>& OnBannerAdLoaded();
    common::SdkEvent<LoadAdError>& OnBannerAdLoadFailed();
    common::SdkEvent<AdValue>& OnAdPaid();
    common::SdkEvent<>& OnAdImpressionRecorded();
    common::SdkEvent<>& OnAdClicked();
    common::SdkEvent<>& OnAdFullScreenContentOpened();
    common::SdkEvent<>& OnAdFullScreenContentClosed();

private:
    std::shared_ptr<detail::BannerState> state_;
};

}  // namespace sdk::ads
