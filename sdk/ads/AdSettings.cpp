/*
 * Looks up ad unit ids and the second network's app key in the SDK script by key path on each
 * call, keeping no copy here. The second argument of each lookup is a demo fallback, so live and
 * test ids stay in separate branches of the script with distinct fallbacks.
 */
#include "sdk/ads/AdSettings.h"

#include "sdk/common/SdkScript.h"

namespace sdk::ads {

using common::SdkScript;

std::string AdSettings::InterstitialUnitId() {
    return SdkScript::String("ads.networkOne.units.interstitial", "demo-interstitial");
}
std::string AdSettings::RewardedUnitId() {
    return SdkScript::String("ads.networkOne.units.rewarded", "demo-rewarded");
}
std::string AdSettings::BannerUnitId() {
    return SdkScript::String("ads.networkOne.units.banner", "demo-banner");
}
std::string AdSettings::TestInterstitialUnitId() {
    return SdkScript::String("ads.networkOne.testUnits.interstitial", "demo-test-interstitial");
}
std::string AdSettings::TestRewardedUnitId() {
    return SdkScript::String("ads.networkOne.testUnits.rewarded", "demo-test-rewarded");
}
std::string AdSettings::TestBannerUnitId() {
    return SdkScript::String("ads.networkOne.testUnits.banner", "demo-test-banner");
}
std::string AdSettings::NetworkTwoAppKey() {
    return SdkScript::String("ads.networkTwo.appKey", "demo-app-key");
}

}  // namespace sdk::ads
