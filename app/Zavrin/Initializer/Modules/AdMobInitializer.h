#pragma once
#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Modules::Ads::Scripts {
class AdMobBannerAdViewer;
class AdMobInterstitialAdViewer;
}  // namespace Zavrin::Modules::Ads::Scripts

namespace Zavrin::Initializer::Modules {

// Starts the first ad network once the consent module has finished and allows ad requests, then
// hands its banner and interstitial viewers to the ads front. Outside use: the region rule skips
// it with success; before consent it fails "Consent form not Initialized." so the runner tries
// it again later; a missing ads front or viewer fails "Internal Error". Main thread only.
class AdMobInitializer : public ModuleInitializerSingleton<AdMobInitializer> {
public:
    // Scene data.
    engine::Ref<::Zavrin::Modules::Ads::Scripts::AdMobBannerAdViewer> _adMobBannerAdViewer;
    engine::Ref<::Zavrin::Modules::Ads::Scripts::AdMobInterstitialAdViewer> _adMobInterstitialAdViewer;
    // Copied from the ads front at each run.
    bool _isChildDirected = true;
    // Real seconds since start when Initialize was called.
    float _startTime = 0.0f;

    void Initialize(Callback onSuccess, Callback onFailure) override;
    // Starts the banner and the interstitial load and registers the viewers with the ads front.
    void OnSuccess(Callback onSuccessCallback) override;
    // Prefixes the reason with the network's name.
    void OnFailure(const std::string& failureReason, Callback onFailureCallback) override;
    // Only invokes `onSkip`; nothing calls it.
    void SkipInitialization(Callback onSkip);

private:
    engine::Routine WaitForNetwork(Callback onSuccess, Callback onFailure);
    bool ViewersPresent() const;
};

}  // namespace Zavrin::Initializer::Modules
