/*
 * Holds back ad requests until the ad networks are ready, then passes them to whichever viewers
 * are registered. Start claims the single instance and launches a routine that polls the start-up
 * flags from AppConnections and then sets IsInitialized. Show and hide requests made before that
 * are dropped, as are those whose ad kind is switched off or has no viewer. Banner reloads skip
 * the readiness test.
 */
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"

#include "app/Zavrin/AppConnections.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::Ads::Scripts {

namespace {
// An empty std::function reads as false here; calling it would throw std::bad_function_call.
bool Flag(const std::function<bool()>& initialized) {
    return initialized && initialized();
}
}  // namespace

// A later front returns before _started is set, so its OnEnable does not start waiting either.
void AdsHandler::Start() {
    if (instance_ && instance_.get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = engine::Ref<AdsHandler>(this);
    engine::Object::DontDestroyOnLoad(gameObject());
    _started = true;
    _readyRoutine = StartRoutine(WaitForAdsReady());
}

// An enable that comes before Start does nothing, because _started is still false. The other tests
// rule out a second routine, a wait after readiness and a front that is not the instance.
void AdsHandler::OnEnable() {
    // A routine ends when its object is switched off; an unready front waits again when it is back.
    if (_started && !IsInitialized && !_readyRoutine.IsRunning() && instance_.get() == this) {
        _readyRoutine = StartRoutine(WaitForAdsReady());
    }
}

bool AdsHandler::AdMobModuleInitialized() {
    return Flag(::Zavrin::AppConnections::Installed().adMobInitialized);
}

// The first network counts only together with the consent form, while the second is enough alone:
// consent true, AdMob false and ironSource true still gives true.
bool AdsHandler::ReadinessRuleHolds() const {
    // A start-up module that is not in the app counts as not initialised.
    const auto& modules = ::Zavrin::AppConnections::Installed();
    return (Flag(modules.consentFormInitialized) && AdMobModuleInitialized()) ||
           Flag(modules.ironSourceInitialized);
}

engine::Routine AdsHandler::WaitForAdsReady() {
    co_await engine::WaitUntil([this] { return ReadinessRuleHolds(); });
    IsInitialized = true;
}

bool AdsHandler::IsBannerAdShowing() const {
    return BannerAdViewer && BannerAdViewer->IsShowing;
}

engine::Vector2 AdsHandler::BannerSize() const {
    if (!BannerAdViewer) return {0.0f, 0.0f};
    return {BannerAdViewer->GetWidthInPixels(), BannerAdViewer->GetHeightInPixels()};
}

void AdsHandler::LoadBannerAd() {
    if (HasBannerAds && BannerAdViewer) BannerAdViewer->ReloadAd();
}

void AdsHandler::ShowBannerAd() {
    if (HasBannerAds && IsInitialized && BannerAdViewer) BannerAdViewer->SetAdVisibility(true);
}

void AdsHandler::HideBannerAd() {
    if (HasBannerAds && IsInitialized && BannerAdViewer) BannerAdViewer->SetAdVisibility(false);
}

void AdsHandler::ShowInterstitialAd() {
    if (HasInterstitialAds && IsInitialized && InterstitialAdViewer)
        InterstitialAdViewer->ShowInterstitialAd();
}

void AdsHandler::LoadInterstitialAd() {
    if (HasInterstitialAds && IsInitialized && InterstitialAdViewer)
        InterstitialAdViewer->LoadInterstitialAd();
}

bool AdsHandler::IsNetworkReachable() {
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) return true;
    engine::Log::Warning("No Internet Connection");
    return false;
}

// Goes through ShowBannerAd, so HasBannerAds and IsInitialized still apply.
void AdsHandler::OnApplicationFocus(bool focused) {
    if (focused && IsBannerAdShowing()) ShowBannerAd();
}

// IsInitialized is not registered; it is run-time state that WaitForAdsReady sets.
ENGINE_REFLECT(AdsHandler, "Zavrin.Modules.Ads.Scripts.AdsHandler") {
    using T = AdsHandler;
    type.Base<engine::Behaviour>();
    type.Field("IsChildDirected", &T::IsChildDirected);
    type.Field("HasBannerAds", &T::HasBannerAds);
    type.Field("ShowBannerAtStart", &T::ShowBannerAtStart);
    type.Field("BannerAdViewer", &T::BannerAdViewer);
    type.Field("HasInterstitialAds", &T::HasInterstitialAds);
    type.Field("TimeBetweenInterstitialAdInSecs", &T::TimeBetweenInterstitialAdInSecs);
    type.Field("InterstitialAdViewer", &T::InterstitialAdViewer);
    type.Method("ShowBannerAd", &T::ShowBannerAd);
    type.Method("HideBannerAd", &T::HideBannerAd);
    type.Method("ShowInterstitialAd", &T::ShowInterstitialAd);
    type.Method("LoadBannerAd", &T::LoadBannerAd);
}

}  // namespace Zavrin::Modules::Ads::Scripts
