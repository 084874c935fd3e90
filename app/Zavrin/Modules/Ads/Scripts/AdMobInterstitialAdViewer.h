#pragma once
#include <memory>
#include <string>

#include "app/Zavrin/Modules/Ads/Scripts/AdLoadState.h"
#include "app/Zavrin/Modules/Ads/Scripts/InterstitialAdViewer.h"
#include "engine/routine/Routine.h"

namespace sdk::ads {
class InterstitialAd;
}

namespace Zavrin::Modules::Ads::Scripts {

// The first network's interstitial viewer: loads one ad at a time, retries failed loads on a
// growing delay, and shows on request no sooner than the front's spacing after the last show.
// Main thread only; the network's callbacks reach it there.
class AdMobInterstitialAdViewer : public ::InterstitialAdViewer {
public:
    bool _useInterstitialTestId = true;
    // Empty: the build's setting ("ads.networkOne.units.interstitial").
    std::string _interstitialADUnitId;
    // Seconds before the first retries; failures past MAX_AD_FAILED_RETRY_COUNT wait longer.
    static constexpr float AD_FAILED_RETRY_DELAY = 10.0f;
    static constexpr int MAX_AD_FAILED_RETRY_COUNT = 5;

    // The network's test unit id, a setting of the build ("ads.networkOne.testUnits").
    static std::string INTERSTITIAL_AD_TEST_UNIT_ID();
    std::string InterstitialADUnitId() const;

    // Starts a load 2 s from now unless one is running or the device is offline (then nothing,
    // until a later show request). A loaded ad is replaced.
    void LoadInterstitialAd() override;
    // The retry and reload path: nothing for a negative delay or while loading or loaded; does
    // not test reachability.
    void LoadInterstitialAd(float delay);
    void ShowInterstitialAd() override;
    // Seconds before the next retry for the current failure count; -999 once retries end.
    float GetDelayForReloadingAfterFail();

    // The loaded ad, its state and the consecutive failures since the last successful load.
    std::unique_ptr<sdk::ads::InterstitialAd> _interstitialAd;
    AdLoadState _adLoadState = AdLoadState::None;
    int _adFailedRetryCounter = 0;

    void OnDestroy() override;

private:
    void StartLoad(float delay);
    engine::Routine LoadRoutine(float delay);
    void OnLoaded(std::unique_ptr<sdk::ads::InterstitialAd> ad, const std::string& error);
    void Subscribe(sdk::ads::InterstitialAd& ad);
    void OnFailedToOpen();

    // Which load a completion answers: a newer load makes older completions stale.
    unsigned _loadGeneration = 0;
};

}  // namespace Zavrin::Modules::Ads::Scripts
