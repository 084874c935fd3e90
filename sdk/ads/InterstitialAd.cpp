/*
 * Wraps the shared full-screen core as an interstitial: Load turns the core's answer into an owned
 * wrapper or an error, and Show forwards to the core.
 */
#include "sdk/ads/InterstitialAd.h"

namespace sdk::ads {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    detail::FullScreenAd::Load(detail::FullScreenFormat::Interstitial, adUnitId, request,
                               [callback = std::move(callback)](std::shared_ptr<detail::FullScreenAd> core,
                                                                std::optional<LoadAdError> error) {
                                   if (!callback) return;
                                   std::unique_ptr<InterstitialAd> ad;
                                   // Uses new because the constructor is private to
                                   // std::make_unique; without a core the pointer stays null.
                                   if (core) ad.reset(new InterstitialAd(std::move(core)));
                                   callback(std::move(ad), std::move(error));
                               });
}

void InterstitialAd::Show() {
    // Interstitials earn no reward, hence no callback.
    core_->Show(nullptr);
}

}  // namespace sdk::ads
