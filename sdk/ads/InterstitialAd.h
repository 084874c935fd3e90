#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/FullScreenAd.h"

namespace sdk::ads {

// A loaded interstitial ad of the first network. Each ad shows once. Its events are raised on the
// network's event thread (see MobileAds), in the order they happen: opened, impression
// recorded, paid, then clicked for taps on the ad and closed for its close button.
class InterstitialAd {
public:
    // The caller owns the ad it receives; `error` is set instead when nothing loaded.
    using LoadCallback =
        std::function<void(std::unique_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;

    // Loads an ad for `adUnitId`; `callback` runs on the event thread once the script's
    // "ads.networkOne.interstitial.load" answers (never, for "never"). The network keeps
    // `callback` until then.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // True until the ad has been shown or destroyed.
    bool CanShowAd() const { return core_->CanShow(); }
    // Main thread. Shows the ad as a full-screen panel; see the events below.
    void Show();
    // Removes the ad (and its panel, if showing); nothing more is raised.
    void Destroy() { core_->Destroy(); }
    const ResponseInfo& GetResponseInfo() const { return core_->response(); }
    // The overlay panel while the ad is on screen, else 0.
    int panelId() const { return core_->panelId(); }

    common::SdkEvent<AdValue>& OnAdPaid() { return core_->paid; }
    common::SdkEvent<>& OnAdImpressionRecorded() { return core_->impressionRecorded; }
    common::SdkEvent<>& OnAdClicked() { return core_->clicked; }
    common::SdkEvent<>& OnAdFullScreenContentOpened() { return core_->opened; }
    common::SdkEvent<>& OnAdFullScreenContentClosed() { return core_->closed; }
    common::SdkEvent<AdError>& OnAdFullScreenContentFailed() { return core_->failedToOpen; }

private:
    explicit InterstitialAd(std::shared_ptr<detail::FullScreenAd> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::FullScreenAd> core_;
};

}  // namespace sdk::ads
