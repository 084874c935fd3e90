#pragma once
#include "app/Zavrin/Modules/Ads/Scripts/InterstitialAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/MediationInterstitial.h"

namespace Zavrin::Modules::Ads::Scripts {

// The second network's interstitial viewer. Its start-up module starts the SDK through
// InitializeIronSource and waits for IsInitialized. _appKey is empty when created: the build's
// setting ("ads.networkTwo.appKey"); the spacing counts from the app's start. Main thread only.
class IronSourceInterstitialAdViewer : public mediation::InterstitialViewer<::InterstitialAdViewer> {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // An empty key logs "App key should not be null" and starts nothing.
    void InitializeIronSource();
};

}  // namespace Zavrin::Modules::Ads::Scripts
