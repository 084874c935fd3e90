/*
 * Brings up the ad network and connects its viewers to the ads front. Initialize checks viewers,
 * region and consent in that order, starts the SDK and leaves a routine polling IsInitialized. The
 * SDK's completion handler sets that flag on the main thread, after which the routine starts the
 * loads, registers the viewers and reports. The consent module has to finish first, because its
 * two flags decide whether the SDK is started at all.
 */
#include "app/Zavrin/Initializer/Modules/AdMobInitializer.h"

#include <utility>

#include "app/Zavrin/Initializer/Modules/ConsentFormInitializer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobBannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobInterstitialAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/Waits.h"
#include "sdk/ads/MobileAds.h"

namespace Zavrin::Initializer::Modules {

using ::Zavrin::Modules::Ads::Scripts::AdsHandler;

namespace {
void OnNetworkInitialized(const sdk::ads::InitializationStatus& status) {
    engine::Log::Info("AdMob: initialization complete.");
    for (const auto& [name, adapter] : status.GetAdapterStatusMap()) {
        engine::Log::Info("Adapter: " + name +
                          (adapter.initializationState == sdk::ads::AdapterState::Ready ? " is initialized."
                                                                                        : " not ready."));
    }
    // The module is looked up again here because it may have been destroyed while the SDK was
    // starting. Setting the flag is what ends the wait in WaitForNetwork.
    if (auto* module = AdMobInitializer::Instance()) module->IsInitialized = true;
}
}  // namespace

// A viewer is required only for an ad kind that is switched on: with banners on and interstitials
// off, a missing interstitial viewer still passes.
bool AdMobInitializer::ViewersPresent() const {
    const AdsHandler* ads = AdsHandler::Instance();
    if (!ads) return false;
    if (ads->HasBannerAds && !_adMobBannerAdViewer) return false;
    if (ads->HasInterstitialAds && !_adMobInterstitialAdViewer) return false;
    return true;
}

void AdMobInitializer::SkipInitialization(Callback onSkip) {
    if (onSkip) onSkip();
}

void AdMobInitializer::Initialize(Callback onSuccess, Callback onFailure) {
    _startTime = Now();
    // A throw here would end the runner's routine and no later module would start.
    if (!ViewersPresent()) {
        OnFailure("Internal Error", std::move(onFailure));
        return;
    }
    // ViewersPresent has just returned true, so Instance is not null here.
    _isChildDirected = AdsHandler::Instance()->IsChildDirected;
    if (PluginManager::CountryIsRussia()) {
        // The callback is invoked directly instead of through OnSuccess, which would start loading
        // ads.
        if (onSuccess) onSuccess();
        engine::Log::Info("AdMob: not started in this region.");
        return;
    }
    auto* consent = ConsentFormInitializer::Instance();
    // This is reported as a failure so that RetryOnFailure can bring the module back after the
    // consent module has had its turn.
    if (!consent || !consent->IsInitialized) {
        OnFailure("Consent form not Initialized.", std::move(onFailure));
        return;
    }
    // A refusal is a final answer, not a fault, so it counts as success and causes no retry.
    // IsInitialized is not set on this path.
    if (!consent->CanRequestAds) {
        if (onSuccess) onSuccess();
        engine::Log::Info("AdMob: not started, consent does not allow ad requests.");
        return;
    }
    engine::Log::Info("AdMob: initializing.");
    sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    if (_isChildDirected) {
        // The current configuration is read and one field changed, which keeps its other settings.
        // It is applied before the SDK starts.
        sdk::ads::RequestConfiguration configuration = sdk::ads::MobileAds::GetRequestConfiguration();
        configuration.tagForChildDirectedTreatment = sdk::ads::TagForChildDirectedTreatment::True;
        sdk::ads::MobileAds::SetRequestConfiguration(configuration);
    }
    sdk::ads::MobileAds::Initialize([](const sdk::ads::InitializationStatus& status) {
        // The handler copes with either thread. The posted lambda holds its own copy of the
        // status, since the reference may not outlive this call.
        if (engine::MainThreadDispatcher::IsMainThread())
            OnNetworkInitialized(status);
        else
            engine::MainThreadDispatcher::Post([status] { OnNetworkInitialized(status); });
    });
    StartRoutine(WaitForNetwork(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine AdMobInitializer::WaitForNetwork(Callback onSuccess, Callback onFailure) {
    // With a start time of 3 and a timeout of 10, the wait gives up at the first check after 13.
    // If an earlier run already set IsInitialized, it ends at once.
    co_await engine::WaitUntil([this] { return IsInitialized || Now() - _startTime > TimeoutInSeconds; });
    // The viewers are checked again because they may have been destroyed during the wait.
    if (IsInitialized && ViewersPresent()) {
        OnSuccess(std::move(onSuccess));
        co_return;
    }
    OnFailure(!IsInitialized && Now() - _startTime > TimeoutInSeconds ? "Timeout" : "Internal Error",
              std::move(onFailure));
}

// The base version comes last, so the runner hears of success only after the loads have been
// started and the viewers registered.
void AdMobInitializer::OnSuccess(Callback onSuccessCallback) {
    AdsHandler* ads = AdsHandler::Instance();
    if (ads && ads->HasBannerAds && _adMobBannerAdViewer) {
        _adMobBannerAdViewer->StartLoadingAndShowAd();
        ads->BannerAdViewer = _adMobBannerAdViewer.get();
    }
    if (ads && ads->HasInterstitialAds && _adMobInterstitialAdViewer) {
        _adMobInterstitialAdViewer->LoadInterstitialAd();
        ads->InterstitialAdViewer = _adMobInterstitialAdViewer.get();
    }
    engine::Log::Info("AdMob: initialized successfully.");
    ModuleInitializer::OnSuccess(std::move(onSuccessCallback));
}

void AdMobInitializer::OnFailure(const std::string& failureReason, Callback onFailureCallback) {
    ModuleInitializer::OnFailure("AdMob initialization failed: " + failureReason,
                                 std::move(onFailureCallback));
}

ENGINE_REFLECT(AdMobInitializer, "Zavrin.Initializer.Modules.AdMobInitializer") {
    using T = AdMobInitializer;
    type.Base<ModuleInitializer>();
    type.Field("_adMobBannerAdViewer", &T::_adMobBannerAdViewer);
    type.Field("_adMobInterstitialAdViewer", &T::_adMobInterstitialAdViewer);
}

}  // namespace Zavrin::Initializer::Modules
