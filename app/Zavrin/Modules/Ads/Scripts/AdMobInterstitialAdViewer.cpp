/*
 * Runs one interstitial through a cycle of load, show and reload. Both load entry points end in
 * StartLoad, which marks the state Loading and starts a routine that waits, drops any old ad and
 * asks the SDK for a new one. OnLoaded takes the answer and either keeps the ad and subscribes to
 * its events or schedules a retry. Closing the ad, or failing to open it, leads back to the
 * delayed load. _adLoadState decides which requests are accepted, so it has to change before the
 * next load is asked for.
 */
#include "app/Zavrin/Modules/Ads/Scripts/AdMobInterstitialAdViewer.h"

#include "app/Zavrin/Modules/Ads/Scripts/AdEvents.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "sdk/ads/AdSettings.h"
#include "sdk/ads/InterstitialAd.h"

namespace Zavrin::Modules::Ads::Scripts {

using sdk::ads::InterstitialAd;

std::string AdMobInterstitialAdViewer::INTERSTITIAL_AD_TEST_UNIT_ID() {
    return sdk::ads::AdSettings::TestInterstitialUnitId();
}

// The test flag, on by default, wins over both ids, so setting _interstitialADUnitId has no effect
// until the flag is off.
std::string AdMobInterstitialAdViewer::InterstitialADUnitId() const {
    if (_useInterstitialTestId) return INTERSTITIAL_AD_TEST_UNIT_ID();
    return _interstitialADUnitId.empty() ? sdk::ads::AdSettings::InterstitialUnitId() : _interstitialADUnitId;
}

void AdMobInterstitialAdViewer::LoadInterstitialAd() {
    if (_adLoadState == AdLoadState::Loading || !AdsHandler::IsNetworkReachable()) return;
    StartLoad(2.0f);
}

void AdMobInterstitialAdViewer::LoadInterstitialAd(float delay) {
    // The negative test is what ends retrying: a delay of -999 stops here and the state stays
    // Failed. A later ShowInterstitialAd can still load through the overload without a delay.
    if (delay < 0.0f || _adLoadState == AdLoadState::Loading || _adLoadState == AdLoadState::Loaded) return;
    StartLoad(delay);
}

void AdMobInterstitialAdViewer::StartLoad(float delay) {
    engine::Log::Info("Loading the interstitial ad.");
    // Set before the wait begins, so requests arriving during the delay are turned away.
    _adLoadState = AdLoadState::Loading;
    StartRoutine(LoadRoutine(delay));
}

engine::Routine AdMobInterstitialAdViewer::LoadRoutine(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    unsigned generation = ++_loadGeneration;
    engine::Ref<AdMobInterstitialAdViewer> self(this);
    InterstitialAd::Load(
        InterstitialADUnitId(), sdk::ads::AdRequest{},
        [self, generation](std::unique_ptr<InterstitialAd> ad, std::optional<sdk::ads::LoadAdError> error) {
            // A lambda that captured the move-only ad could not be copied, as std::function
            // requires; the shared holder can be copied, and the ad is still moved out of it once.
            auto shared = std::make_shared<std::unique_ptr<InterstitialAd>>(std::move(ad));
            std::string text = error ? error->ToString() : std::string();
            bool failed = error.has_value();
            OnMainThread<AdMobInterstitialAdViewer>(
                self, [shared, text, failed, generation](AdMobInterstitialAdViewer& viewer) {
                    // An answer to an older load ends here, before it can change the state or
                    // replace a newer ad.
                    if (generation != viewer._loadGeneration) return;
                    // OnLoaded judges by the pointer alone, so a reported error passes null
                    // whatever came with it. Neither an ad nor an error text gives "No ad."
                    viewer.OnLoaded(failed ? nullptr : std::move(*shared),
                                    failed || !*shared ? (text.empty() ? "No ad." : text) : "");
                });
        });
}

void AdMobInterstitialAdViewer::OnLoaded(std::unique_ptr<InterstitialAd> ad, const std::string& error) {
    if (!ad) {
        _adLoadState = AdLoadState::Failed;
        ++_adFailedRetryCounter;
        engine::Log::Error("Interstitial ad failed to load an ad with error : " + error);
        LoadInterstitialAd(GetDelayForReloadingAfterFail());
        return;
    }
    _adLoadState = AdLoadState::Loaded;
    _adFailedRetryCounter = 0;
    // Has to come before the move below, which leaves ad null.
    engine::Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    _interstitialAd = std::move(ad);
    Subscribe(*_interstitialAd);
}

void AdMobInterstitialAdViewer::Subscribe(InterstitialAd& ad) {
    engine::Ref<AdMobInterstitialAdViewer> self(this);
    using Self = AdMobInterstitialAdViewer;
    ad.OnAdPaid().AddListener([self](sdk::ads::AdValue value) {
        OnMainThread<Self>(self, [value](Self&) {
            engine::Log::Info("Interstitial ad paid " + std::to_string(value.value) + " " +
                              value.currencyCode + ".");
        });
    });
    ad.OnAdImpressionRecorded().AddListener([self] {
        OnMainThread<Self>(self, [](Self&) { engine::Log::Info("Interstitial ad recorded an impression."); });
    });
    ad.OnAdClicked().AddListener([self] {
        OnMainThread<Self>(self, [](Self&) { engine::Log::Info("Interstitial ad was clicked."); });
    });
    ad.OnAdFullScreenContentOpened().AddListener([self] {
        OnMainThread<Self>(self,
                           [](Self&) { engine::Log::Info("Interstitial ad full screen content opened."); });
    });
    ad.OnAdFullScreenContentClosed().AddListener([self] {
        OnMainThread<Self>(self, [](Self& viewer) {
            engine::Log::Info("Interstitial ad full screen content closed.");
            // If the state stayed Loaded, the delayed overload called below would return at once
            // and no new ad would be fetched.
            viewer._adLoadState = AdLoadState::None;
            engine::Log::Info("Interstitial Ad full screen content closed.");
            viewer.LoadInterstitialAd(5.0f);
        });
    });
    // Two subscriptions: the first only logs, the second logs and schedules the retry.
    ad.OnAdFullScreenContentFailed().AddListener([self](sdk::ads::AdError error) {
        OnMainThread<Self>(self, [error](Self&) {
            engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                               error.ToString());
        });
    });
    ad.OnAdFullScreenContentFailed().AddListener([self](sdk::ads::AdError error) {
        OnMainThread<Self>(self, [error](Self& viewer) {
            engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                               error.ToString());
            viewer.OnFailedToOpen();
        });
    });
}

// A successful load resets the failure count, so a first failure to open makes it 1 and the reload
// waits 10 s.
void AdMobInterstitialAdViewer::OnFailedToOpen() {
    _adLoadState = AdLoadState::Failed;
    ++_adFailedRetryCounter;
    LoadInterstitialAd(GetDelayForReloadingAfterFail());
}

// Up to 5 failures give 10 s, then each one adds 10 s: 6 gives 10 * 1 + 10 = 20, and 20 gives 10 *
// 15 + 10 = 160. From 21 on the result is -999, which LoadInterstitialAd(float) refuses. The count
// is not raised here, so callers raise it first.
float AdMobInterstitialAdViewer::GetDelayForReloadingAfterFail() {
    const int n = _adFailedRetryCounter;
    if (n <= MAX_AD_FAILED_RETRY_COUNT) return AD_FAILED_RETRY_DELAY;
    float delay = 10.0f * float(n - MAX_AD_FAILED_RETRY_COUNT) + AD_FAILED_RETRY_DELAY;
    engine::Log::Info("Ad Failed Retry Delay is increased to " + InvariantNumber(delay) +
                      " secs as ad has failed consequently " + std::to_string(n) + " times");
    if (n > 20) {
        engine::Log::Info(
            "Ad has failed " + std::to_string(n) +
            " times. Ad Failed Retry Delay is set to -999f so that it will never be called again");
        return -999.0f;
    }
    return delay;
}

void AdMobInterstitialAdViewer::ShowInterstitialAd() {
    engine::Log::Info("Inside ShowInterstitialAd");
    // The state is tested before the spacing, so a request without an ad starts a load even while
    // a show would still be too early.
    switch (_adLoadState) {
        case AdLoadState::None:
        case AdLoadState::Failed:
            engine::Log::Warning("Interstitial ad is not loaded yet. Loading Now!!");
            LoadInterstitialAd();
            return;
        case AdLoadState::Loading:
            engine::Log::Warning("Interstitial ad is not ready yet.");
            return;
        default:
            break;
    }
    AdsHandler* front = AdsHandler::Instance();
    const float spacing = front ? front->TimeBetweenInterstitialAdInSecs : 90.0f;
    const float elapsed = engine::Time::time - LastInterstitialShownTime;
    // With a spacing of 90 and the last show at 100, a request at 150 is refused (50 < 90) and one
    // at 190 passes, since exactly 90 is enough.
    if (elapsed < spacing) {
        engine::Log::Warning("Interstitial Ad is NOT shown as time passed since last ad is only " +
                             InvariantNumber(elapsed) + " secs < " + InvariantNumber(spacing) + " secs");
        return;
    }
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        engine::Log::Info("Showing interstitial ad.");
        LastInterstitialShownTime = engine::Time::time;
        _interstitialAd->Show();
    } else {
        engine::Log::Warning("Interstitial ad is not ready yet.");
    }
}

void AdMobInterstitialAdViewer::OnDestroy() {
    if (_interstitialAd) _interstitialAd->Destroy();
    _interstitialAd.reset();
}

ENGINE_REFLECT(AdMobInterstitialAdViewer, "Zavrin.Modules.Ads.Scripts.AdMobInterstitialAdViewer") {
    using T = AdMobInterstitialAdViewer;
    type.Base<::InterstitialAdViewer>();
    type.Field("_useInterstitialTestId", &T::_useInterstitialTestId);
    type.Field("_interstitialADUnitId", &T::_interstitialADUnitId);
    // LoadInterstitialAd is overloaded, so the cast picks the version without a delay.
    type.Method("LoadInterstitialAd", static_cast<void (T::*)()>(&T::LoadInterstitialAd));
    type.Method("ShowInterstitialAd", &T::ShowInterstitialAd);
}

}  // namespace Zavrin::Modules::Ads::Scripts
