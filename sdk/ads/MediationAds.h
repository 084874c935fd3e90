#pragma once
#include <string>
#include <vector>

#include "sdk/ads/MediationBannerSize.h"

namespace sdk::ads {

enum class MediationAdFormat { Interstitial, RewardedVideo, Banner };

// The second ad network. Every outcome comes from the script's "ads.networkTwo" section and is
// raised through MediationEvents on the main thread, on a later frame than the call. Main
// thread only.
class MediationAds {
public:
    // Starts the network for `formats`. An empty `appKey` logs "App key should not be empty"
    // and nothing starts. Otherwise onSdkInitializationCompletedEvent follows once
    // "ads.networkTwo.initialize" answers; a scripted failure logs its text and raises nothing.
    static void Init(const std::string& appKey, const std::vector<MediationAdFormat>& formats);
    static bool IsInitialized();

    // Raises interstitial ready, or load failed: before Init completes, offline, without fill
    // ("ads.networkTwo.interstitial.fill") or on a failure of ".load". A load while one is
    // running is ignored.
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    // Shows the ready ad as a full-screen panel: opened, show succeeded and impression data
    // follow, then clicked for taps on it and closed for its close button. Without a ready ad,
    // or on a failure of ".show", raises show failed.
    static void ShowInterstitial(const std::string& placement = "");

    // The app's pause state, which the network logs and keeps.
    static void OnApplicationPause(bool paused);
    static bool IsPaused();

    // Loads a banner; it shows as a strip at `position` once loaded, unless hidden.
    static void LoadBanner(const MediationBannerSize& size, MediationBannerPosition position);
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();

    // Overlay panels on screen (0 when none).
    static int interstitialPanelId();
    static int bannerPanelId();

    // Forgets the run, listeners included (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace sdk::ads
