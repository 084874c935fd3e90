#pragma once
#include <functional>

#include "app/Zavrin/Modules/Ads/Scripts/BannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/InterstitialAdViewer.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Modules::Ads::Scripts {

// The persistent ads front: holds the app-wide ad switches, opens the ads-ready gate, and
// forwards banner and interstitial requests to the viewers the ad-network start-up modules
// register. It never talks to a network itself. Main thread only.
class AdsHandler : public engine::Behaviour {
public:
    // Read by the first network's start-up module: tag its ad requests as child-directed.
    bool IsChildDirected = true;
    bool HasBannerAds = false;
    // The visibility the first network's banner takes when it is created.
    bool ShowBannerAtStart = false;
    // The registered banner viewer; a later registration replaces it.
    engine::Ref<::Zavrin::Modules::Ads::Scripts::BannerAdViewer> BannerAdViewer;
    bool HasInterstitialAds = false;
    // Least seconds between two interstitials; the viewers read it at every show request.
    float TimeBetweenInterstitialAdInSecs = 90.0f;
    engine::Ref<::InterstitialAdViewer> InterstitialAdViewer;
    // The ads-ready flag: turns on once, never off.
    bool IsInitialized = false;

    // The first network's start-up module's IsInitialized, as the readiness rule reads it; false
    // while that module does not exist. The rewarded viewer loads only while it is on.
    static bool AdMobModuleInitialized();

    // The front, or nullptr before the first front has started.
    static AdsHandler* Instance() { return instance_.get(); }

    // True when a banner viewer is registered and showing.
    bool IsBannerAdShowing() const;
    // The banner viewer's size in screen pixels; (0, 0) without one.
    engine::Vector2 BannerSize() const;
    // When HasBannerAds: asks the banner viewer to load again, ready or not.
    void LoadBannerAd();
    // When HasBannerAds and ready; dropped, not queued, before readiness.
    void ShowBannerAd();
    void HideBannerAd();
    // When HasInterstitialAds and ready: the viewer applies its spacing rule and load state.
    void ShowInterstitialAd();
    // True when the device reports any internet reachability; otherwise logs the warning
    // "No Internet Connection" and returns false.
    static bool IsNetworkReachable();

    // The first front becomes Instance and survives scene changes; a later one destroys its
    // object. Then waits, a frame at a time, for the readiness rule.
    void Start() override;
    // Shows a showing banner anew when the app comes back.
    void OnApplicationFocus(bool focused) override;
    void OnEnable() override;

private:
    void LoadInterstitialAd();
    bool ReadinessRuleHolds() const;
    engine::Routine WaitForAdsReady();

    bool _started = false;
    engine::RoutineHandle _readyRoutine;
    static inline engine::Ref<AdsHandler> instance_;
};

}  // namespace Zavrin::Modules::Ads::Scripts
