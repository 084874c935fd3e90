/*
 * Gives the shared full-screen ad core a rewarded-ad interface: Load wraps the loaded core in a
 * RewardedAd, and Show passes the reward callback on to it.
 */
#include "sdk/ads/RewardedAd.h"

namespace sdk::ads {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    detail::FullScreenAd::Load(detail::FullScreenFormat::Rewarded, adUnitId, request,
                               [callback = std::move(callback)](std::shared_ptr<detail::FullScreenAd> core,
                                                                std::optional<LoadAdError> error) {
                                   if (!callback) return;
                                   std::unique_ptr<RewardedAd> ad;
                                   // The constructor is private, so make_unique could not call it;
                                   // without a core the pointer stays null.
                                   if (core) ad.reset(new RewardedAd(std::move(core)));
                                   callback(std::move(ad), std::move(error));
                               });
}

void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) {
    core_->Show(std::move(onUserEarnedReward));
}

}  // namespace sdk::ads
