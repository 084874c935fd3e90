#pragma once
#include <string>

namespace sdk::ads {

// Ad unit ids and app keys are settings of the build, never code: they come from the SDK script
// ("ads.networkOne.units", "ads.networkOne.testUnits", "ads.networkTwo.appKey"), whose bundled
// copy holds placeholders.
class AdSettings {
public:
    static std::string InterstitialUnitId();
    static std::string RewardedUnitId();
    static std::string BannerUnitId();
    // The ids the network serves test ads for.
    static std::string TestInterstitialUnitId();
    static std::string TestRewardedUnitId();
    static std::string TestBannerUnitId();
    static std::string NetworkTwoAppKey();
};

}  // namespace sdk::ads
