/*
 * Brings up the second ad network through its interstitial viewer and then gives AdsHandler the
 * viewers of the ad kinds that are switched on. Initialize fails at once when scene parts are
 * missing, succeeds at once outside the region, and otherwise leaves the report to a routine that
 * polls the interstitial viewer until the time limit. Viewers are tested again after the wait
 * because they can be destroyed during it.
 */
#include "app/Zavrin/Initializer/Modules/IronSourceInitializer.h"

#include <utility>

#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceBannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceInterstitialAdViewer.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace Zavrin::Initializer::Modules {

using ::Zavrin::Modules::Ads::Scripts::AdsHandler;

// The interstitial viewer is required whatever HasInterstitialAds says, since it is also the one
// that starts the network. The banner viewer is required only with HasBannerAds on.
bool IronSourceInitializer::ViewersPresent() const {
    const AdsHandler* ads = AdsHandler::Instance();
    if (!ads || !_ironSourceInterstitialAdViewer) return false;
    return !ads->HasBannerAds || _ironSourceBannerAdViewer;
}

void IronSourceInitializer::SkipInitialization(Callback onSkip) {
    if (onSkip) onSkip();
}

void IronSourceInitializer::Initialize(Callback onSuccess, Callback onFailure) {
    _startTime = Now();
    // A throw here would end the runner's routine and no later module would start.
    if (!ViewersPresent()) {
        OnFailure("IronSource initialization failed: Internal Error", std::move(onFailure));
        return;
    }
    if (!PluginManager::CountryIsRussia()) {
        engine::Log::Info("IronSource: not started outside its region.");
        // Calls the callback directly and not OnSuccess, so no viewer is registered and no
        // interstitial load starts.
        if (onSuccess) onSuccess();
        return;
    }
    _ironSourceInterstitialAdViewer->InitializeIronSource();
    StartRoutine(WaitForNetwork(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine IronSourceInitializer::WaitForNetwork(Callback onSuccess, Callback onFailure) {
    co_await engine::WaitUntil([this] {
        return (_ironSourceInterstitialAdViewer && _ironSourceInterstitialAdViewer->IsInitialized) ||
               Now() - _startTime > TimeoutInSeconds;
    });
    if (_ironSourceInterstitialAdViewer && _ironSourceInterstitialAdViewer->IsInitialized &&
        ViewersPresent()) {
        IsInitialized = true;
        OnSuccess(std::move(onSuccess));
        co_return;
    }
    // If the network came up before the limit but the ads front or a needed viewer has gone, this
    // is false and the report ends in "Internal Error".
    const bool timedOut = Now() - _startTime > TimeoutInSeconds;
    OnFailure(std::string("IronSource initialization failed: ") + (timedOut ? "Timeout" : "Internal Error"),
              std::move(onFailure));
}

void IronSourceInitializer::OnSuccess(Callback onSuccessCallback) {
    engine::Log::Info("IronSource: initialized successfully.");
    AdsHandler* ads = AdsHandler::Instance();
    // A kind that is switched off makes no assignment, so whatever viewer the front already holds
    // for it stays.
    if (ads && ads->HasBannerAds && _ironSourceBannerAdViewer)
        ads->BannerAdViewer = _ironSourceBannerAdViewer.get();
    if (ads && ads->HasInterstitialAds && _ironSourceInterstitialAdViewer) {
        _ironSourceInterstitialAdViewer->LoadInterstitialAd();
        ads->InterstitialAdViewer = _ironSourceInterstitialAdViewer.get();
    }
    // The base step comes last, so whatever it sets off finds the viewers already registered.
    ModuleInitializer::OnSuccess(std::move(onSuccessCallback));
}

ENGINE_REFLECT(IronSourceInitializer, "Zavrin.Initializer.Modules.IronSourceInitializer") {
    using T = IronSourceInitializer;
    type.Base<ModuleInitializer>();
    // Only the viewers are registered as fields; _startTime is run state that Initialize sets.
    type.Field("_ironSourceBannerAdViewer", &T::_ironSourceBannerAdViewer);
    type.Field("_ironSourceInterstitialAdViewer", &T::_ironSourceInterstitialAdViewer);
}

}  // namespace Zavrin::Initializer::Modules
