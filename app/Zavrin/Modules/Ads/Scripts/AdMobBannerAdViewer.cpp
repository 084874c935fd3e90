/*
 * Owns one banner view of the ad SDK and drives it through creation, loading, retry and removal.
 * StartLoadingAndShowAd builds the view with its listeners and starts LoadRoutine, which holds the
 * request back until AdsHandler is initialized and the network is reachable. A failed load
 * schedules ReloadAd, which runs the same routine again. SDK events pass through OnMainThread with
 * a Ref to this component, so an event that arrives after its destruction does nothing.
 */
#include "app/Zavrin/Modules/Ads/Scripts/AdMobBannerAdViewer.h"

#include "app/Zavrin/Modules/Ads/Scripts/AdEvents.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "sdk/ads/AdSettings.h"
#include "sdk/ads/BannerView.h"

namespace Zavrin::Modules::Ads::Scripts {

using sdk::ads::AdSize;
using Zavrin::Scripts::BannerAdSizeEnum;

std::string AdMobBannerAdViewer::BANNER_AD_TEST_UNIT_ID() {
    return sdk::ads::AdSettings::TestBannerUnitId();
}

// The test switch wins: while _useBannerTestId is on, a unit id set on the component has no
// effect.
std::string AdMobBannerAdViewer::BannerADUnitId() const {
    if (_useBannerTestId) return BANNER_AD_TEST_UNIT_ID();
    return _bannerADUnitId.empty() ? sdk::ads::AdSettings::BannerUnitId() : _bannerADUnitId;
}

AdSize AdMobBannerAdViewer::BannerAdSize() const {
    switch (_bannerAdSize) {
        case BannerAdSizeEnum::MediumRectangle:
            return AdSize::MediumRectangle;
        case BannerAdSizeEnum::LeaderBoard:
            return AdSize::Leaderboard;
        case BannerAdSizeEnum::AdaptiveBanner:
            // The width fields matter for this size alone. With _bannerAdCustomWidth on and
            // _bannerAdWidth at 320, the SDK is asked for a banner 320 dp wide; with it off, 320
            // is ignored.
            return AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
                _bannerAdCustomWidth ? _bannerAdWidth : AdSize::FULL_WIDTH);
        // Takes the standard banner and also a stored number that matches no case.
        default:
            return AdSize::Banner;
    }
}

void AdMobBannerAdViewer::StartLoadingAndShowAd() {
    CreateBannerView();
    _adLoadRoutine = StartRoutine(LoadRoutine());
    AdsHandler* front = AdsHandler::Instance();
    // Set at once, without waiting for an ad to load. With no ads front the banner starts hidden.
    SetAdVisibility(front && front->ShowBannerAtStart);
}

void AdMobBannerAdViewer::CreateBannerView() {
    engine::Log::Info("Creating banner view");
    // Retires the old view through Destroy before the assignment below would merely drop it.
    if (_bannerView) DestroyAd();
    _bannerView = std::make_unique<sdk::ads::BannerView>(BannerADUnitId(), BannerAdSize(), BannerAdPosition);
    using Self = AdMobBannerAdViewer;
    engine::Ref<Self> self(this);
    auto& view = *_bannerView;
    // The line is copied into the work, because an event raised on another thread is handled after
    // the listener has returned.
    auto log = [self](std::string line) {
        OnMainThread<Self>(self, [line](Self&) { engine::Log::Info(line); });
    };
    view.OnBannerAdLoaded().AddListener([self] {
        OnMainThread<Self>(self, [](Self& viewer) {
            // DestroyAd may have dropped the view between the event and this call, so it is tested
            // again.
            std::string response = viewer._bannerView ? viewer._bannerView->GetResponseInfo().ToString() : "";
            engine::Log::Info("Banner view loaded an ad with response : " + response);
        });
    });
    view.OnBannerAdLoadFailed().AddListener([self](sdk::ads::LoadAdError error) {
        OnMainThread<Self>(self, [error](Self& viewer) {
            engine::Log::Error("Banner view failed to load an ad with error : " + error.ToString());
            // A further Ref for the delayed call, since the component can be destroyed during the
            // retry delay.
            engine::Ref<Self> again(&viewer);
            Library::Extensions::ComponentExtensions::Invoke(
                viewer,
                [again] {
                    if (again) again.get()->ReloadAd();
                },
                RETRY_DELAY_AFTER_ERROR, false);
        });
    });
    // The amount is logged as the SDK reports it, with no scaling into currency units.
    view.OnAdPaid().AddListener([log](sdk::ads::AdValue value) {
        log("Banner view paid " + std::to_string(value.value) + " " + value.currencyCode + ".");
    });
    view.OnAdImpressionRecorded().AddListener([log] { log("Banner view recorded an impression."); });
    view.OnAdClicked().AddListener([log] { log("Banner view was clicked."); });
    view.OnAdFullScreenContentOpened().AddListener([log] { log("Banner view full screen content opened."); });
    view.OnAdFullScreenContentClosed().AddListener([log] { log("Banner view full screen content closed."); });
}

engine::Routine AdMobBannerAdViewer::LoadRoutine() {
    engine::Log::Info("Checking whether the ad network is initialized...");
    // Looks the front up on each check, so the routine may start before AdsHandler exists.
    co_await engine::WaitUntil([] {
        AdsHandler* front = AdsHandler::Instance();
        return front && front->IsInitialized;
    });
    engine::Log::Info("Checking internet connection...");
    co_await engine::WaitUntil([] { return AdsHandler::IsNetworkReachable(); });
    engine::Log::Info("Internet connection reachable.");
    // DestroyAd does not stop this routine, so the view can disappear during the waits above.
    // LoadAd needs one, so it is made again with its listeners.
    if (!_bannerView) CreateBannerView();
    engine::Log::Info("Loading banner ad...");
    _bannerView->LoadAd(sdk::ads::AdRequest{});
    // Drops the handle as the last step, so a later ReloadAd has no finished routine to stop.
    _adLoadRoutine = {};
}

void AdMobBannerAdViewer::ReloadAd() {
    // Without this stop, the old and the new routine would each call LoadAd once their waits end.
    if (_adLoadRoutine.IsRunning()) StopRoutine(_adLoadRoutine);
    _adLoadRoutine = StartRoutine(LoadRoutine());
}

void AdMobBannerAdViewer::DestroyAd() {
    if (!_bannerView) return;
    engine::Log::Info("Destroying banner ad.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdMobBannerAdViewer::SetAdVisibility(bool value) {
    if (!_bannerView) return;
    if (value)
        _bannerView->Show();
    else
        _bannerView->Hide();
    // Records the state asked for, which can be true before any ad has loaded.
    IsShowing = value;
}

float AdMobBannerAdViewer::GetWidthInPixels() {
    // Zero means that there is no view, so callers that lay out around the banner must accept it.
    return _bannerView ? _bannerView->GetWidthInPixels() : 0.0f;
}
float AdMobBannerAdViewer::GetHeightInPixels() {
    return _bannerView ? _bannerView->GetHeightInPixels() : 0.0f;
}

void AdMobBannerAdViewer::OnDestroy() {
    // Removes the SDK's view together with the component, so the banner does not outlive its
    // owner.
    if (_bannerView) _bannerView->Destroy();
    _bannerView.reset();
}

ENGINE_REFLECT_ENUM(sdk::ads::AdPosition, "sdk.ads.AdPosition",
                    {{"Top", 0},
                     {"Bottom", 1},
                     {"TopLeft", 2},
                     {"TopRight", 3},
                     {"BottomLeft", 4},
                     {"BottomRight", 5},
                     {"Center", 6}});
// The numbers have gaps (1 and 3 are not used), so an entry's place in this list is not its value.
ENGINE_REFLECT_ENUM(Zavrin::Scripts::BannerAdSizeEnum, "Zavrin.Scripts.BannerAdSizeEnum",
                    {{"Banner", 0}, {"MediumRectangle", 2}, {"LeaderBoard", 4}, {"AdaptiveBanner", 5}});

ENGINE_REFLECT(AdMobBannerAdViewer, "Zavrin.Modules.Ads.Scripts.AdMobBannerAdViewer") {
    using T = AdMobBannerAdViewer;
    type.Base<BannerAdViewer>();
    type.Field("_useBannerTestId", &T::_useBannerTestId);
    type.Field("_bannerADUnitId", &T::_bannerADUnitId);
    type.Field("BannerAdPosition", &T::BannerAdPosition);
    type.Field("_bannerAdSize", &T::_bannerAdSize);
    type.Field("_bannerAdCustomWidth", &T::_bannerAdCustomWidth);
    type.Field("_bannerAdWidth", &T::_bannerAdWidth);
    // These three can be reached by name through reflection; the view and the routine handle are
    // run state and are not registered.
    type.Method("StartLoadingAndShowAd", &T::StartLoadingAndShowAd);
    type.Method("ReloadAd", &T::ReloadAd);
    type.Method("DestroyAd", &T::DestroyAd);
}

}  // namespace Zavrin::Modules::Ads::Scripts
