#pragma once
#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Modules::Ads::Scripts {
class IronSourceBannerAdViewer;
class IronSourceInterstitialAdViewer;
}  // namespace Zavrin::Modules::Ads::Scripts

namespace Zavrin::Initializer::Modules {

// Starts the second ad network, which serves only where the region rule holds (elsewhere it
// reports success without doing anything), and hands its viewers to the ads front. A missing ads
// front or viewer fails "Internal Error". Main thread only.
class IronSourceInitializer : public ModuleInitializerSingleton<IronSourceInitializer> {
public:
    // Scene data.
    engine::Ref<::Zavrin::Modules::Ads::Scripts::IronSourceBannerAdViewer> _ironSourceBannerAdViewer;
    engine::Ref<::Zavrin::Modules::Ads::Scripts::IronSourceInterstitialAdViewer>
        _ironSourceInterstitialAdViewer;
    // Real seconds since start when Initialize was called.
    float _startTime = 0.0f;

    void Initialize(Callback onSuccess, Callback onFailure) override;
    // Registers the viewers with the ads front and starts the interstitial load.
    void OnSuccess(Callback onSuccessCallback) override;
    // Only invokes `onSkip`; nothing calls it.
    void SkipInitialization(Callback onSkip);

private:
    engine::Routine WaitForNetwork(Callback onSuccess, Callback onFailure);
    bool ViewersPresent() const;
};

}  // namespace Zavrin::Initializer::Modules
