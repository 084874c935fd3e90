#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdValue.h"
#include "sdk/ads/ResponseInfo.h"
#include "sdk/ads/Reward.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkEvent.h"

namespace sdk::ads::detail {

enum class FullScreenFormat { Interstitial, Rewarded };

// What InterstitialAd and RewardedAd share: one loaded, single-use full-screen ad of the first
// network, shown as an overlay panel with a close button. Pending callbacks hold it, so it
// outlives its wrapper; once destroyed, nothing more is raised.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using LoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error)>;

    // Answers after "ads.networkOne.<format>.load" on the network's event thread. Fails with
    // no fill when "fill" is false, with a network error offline or on a scripted failure, and
    // with an invalid request for an empty unit id.
    static void Load(FullScreenFormat format, const std::string& adUnitId, const AdRequest& request,
                     LoadDone done);

    FullScreenAd(FullScreenFormat format, std::string adUnitId, ResponseInfo response);

    bool CanShow() const;
    // Main thread. Shows the panel and raises opened, impression and paid, in that order; the
    // close button raises closed (after the reward when it was earned), a tap on the panel
    // raises clicked. A second show, or a scripted show failure, raises failedToOpen instead.
    void Show(std::function<void(Reward)> onReward);
    void Destroy();
    const ResponseInfo& response() const { return response_; }
    const std::string& adUnitId() const { return unitId_; }
    // The overlay panel while the ad is on screen, else 0.
    int panelId() const;

    common::SdkEvent<AdValue> paid;
    common::SdkEvent<> impressionRecorded;
    common::SdkEvent<> clicked;
    common::SdkEvent<> opened;
    common::SdkEvent<> closed;
    common::SdkEvent<AdError> failedToOpen;

private:
    void Raise(std::function<void(FullScreenAd&)> event);
    void OnFrame(float shownSeconds);
    void OnClose();
    void GrantReward();
    const char* FormatName() const;

    const FullScreenFormat format_;
    const std::string unitId_;
    const ResponseInfo response_;
    common::DeliveryQueue queue_;
    mutable std::mutex mutex_;
    bool shown_ = false;
    bool destroyed_ = false;
    // Main-thread state of the showing panel.
    int panel_ = 0;
    bool rewardGranted_ = false;
    float rewardAfter_ = 0.0f;
    float shownSeconds_ = 0.0f;
    Reward reward_;
    std::function<void(Reward)> onReward_;
};

}  // namespace sdk::ads::detail
