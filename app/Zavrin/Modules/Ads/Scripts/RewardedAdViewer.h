#pragma once
#include <memory>
#include <string>

#include "app/Zavrin/Modules/Ads/Scripts/AdLoadState.h"
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace sdk::ads {
class RewardedAd;
}

namespace Zavrin::Modules::Ads::Scripts {

// Rewarded ads of the first network, placed and bound by scene data. It loads only while the
// first network's start-up module is initialised: that module tags every request as
// child-directed and runs only after consent, so in the second network's region (or before
// consent) nothing loads. Main thread only.
class RewardedAdViewer : public engine::Behaviour {
public:
    bool useTestAd = true;
    // Empty: the build's setting ("ads.networkOne.units.rewarded").
    std::string _adUnitId;
    // Base retry delay, seconds.
    float adFailedRetryDelay = 10.0f;
    static constexpr int maxAdFailedRetryCount = 5;
    // Consecutive failures since the last successful load.
    int adFailedRetryCounter = 0;
    AdLoadState adLoadState = AdLoadState::None;
    // Raised when the network reports that the user earned the reward.
    engine::Event<> OnRewardEarned;

    // The network's test unit id, a setting of the build ("ads.networkOne.testUnits").
    static std::string ADTestUnitId();
    std::string AdUnitId() const;

    void Start() override;
    void OnDestroy() override;

    // Waits for the ads to be ready, then loads.
    void StartLoadingAd();
    void LoadRewardedAd();
    // The retry path: nothing for a negative delay.
    void LoadRewardedAd(float delay);
    // True when an ad was handed to the network to show; the reward comes later, if at all.
    bool ShowRewardedAd();
    float GetDelayForReloadingAfterFail();
    bool IsAdLoaded() const;

    // The loaded ad.
    std::unique_ptr<sdk::ads::RewardedAd> rewardedAd;

private:
    engine::Routine LoadRoutine(float delay);
    void OnLoaded(std::unique_ptr<sdk::ads::RewardedAd> ad, const std::string& error);
    void Subscribe(sdk::ads::RewardedAd& ad);

    unsigned _loadGeneration = 0;
};

}  // namespace Zavrin::Modules::Ads::Scripts
