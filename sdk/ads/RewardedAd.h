#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/FullScreenAd.h"

namespace sdk::ads {

// A loaded rewarded ad of the first network. Each ad shows once. Its events are raised on the
// network's event thread (see MobileAds), in the order they happen: opened, impression
// recorded, paid, then clicked for taps on the ad and closed for its close button.
class RewardedAd {
public:
    // The caller owns the ad it receives; `error` is set instead when nothing loaded.
    using LoadCallback =
        std::function<void(std::unique_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;

    // Loads an ad for `adUnitId`; `callback` runs on the event thread once the script's
    // "ads.networkOne.rewarded.load" answers (never, for "never"). The network keeps
    // `callback` until then.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    // True until the ad has been shown or destroyed.
    bool CanShowAd() const { return core_->CanShow(); }
    // Main thread. Shows the ad; `onUserEarnedReward` gets the reward (type and amount) once the
    // ad has been watched for "ads.networkOne.rewarded.rewardAfter" seconds, on the event thread.
    // Closing it earlier earns nothing. The ad keeps the callback until it closes.
    void Show(std::function<void(Reward)> onUserEarnedReward);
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
    explicit RewardedAd(std::shared_ptr<detail::FullScreenAd> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::FullScreenAd> core_;
};

}  // namespace sdk::ads
