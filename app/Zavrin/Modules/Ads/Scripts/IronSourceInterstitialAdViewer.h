#pragma once
#include <string>
#include <vector>

#include "app/Zavrin/Modules/Ads/Scripts/AdLoadState.h"
#include "app/Zavrin/Modules/Ads/Scripts/InterstitialAdViewer.h"

namespace Zavrin::Modules::Ads::Scripts {

// The second network's interstitial viewer. Its start-up module starts the SDK through
// InitializeIronSource and waits for IsInitialized. The show decision reads only the SDK's own
// readiness; the load state is kept from the events for the log. Main thread only.
class IronSourceInterstitialAdViewer : public ::InterstitialAdViewer {
public:
    // Empty when created: the build's setting ("ads.networkTwo.appKey").
    std::string _appKey;
    AdLoadState _interstitialAdLoadState = AdLoadState::None;
    // Game time of the last show; 0 is the app's start.
    float _lastInterstitialShownTime = 0.0f;
    // The SDK has reported that its initialisation completed.
    bool IsInitialized = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // An empty key logs "App key should not be null" and starts nothing.
    void InitializeIronSource();
    void LoadInterstitialAd() override;
    void ShowInterstitialAd() override;
    bool IsInterstitialReady() const;
    // Banner calls no code of the app makes: a 320x50 strip at the top of the screen.
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();

    std::vector<int> _listenerIds;
};

}  // namespace Zavrin::Modules::Ads::Scripts
