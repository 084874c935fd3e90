#pragma once
// The second network's interstitial viewer over either base its two viewers stand on (the ads
// front's registered InterstitialAdViewer, or the older stand-alone singleton): the state the
// network's events keep, initialisation, loading, the spacing rule and the banner calls. Main
// thread only: the network raises every event there.
#include <string>
#include <vector>

#include "app/Zavrin/Modules/Ads/Scripts/AdEvents.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdLoadState.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/MediationAds.h"
#include "sdk/ads/MediationEvents.h"

namespace Zavrin::Modules::Ads::Scripts::mediation {

template <class Base>
class InterstitialViewer : public Base {
public:
    using AdLoadState = ::AdLoadState;

    std::string _appKey;
    // Kept from the events for the log; showing reads only the SDK's own readiness.
    AdLoadState _interstitialAdLoadState = AdLoadState::None;
    // Game time of the last show.
    float _lastInterstitialShownTime = 0.0f;
    // The SDK has reported that its initialisation completed.
    bool IsInitialized = false;
    std::vector<int> _listenerIds;

    // Over InterstitialAdViewer these two answer the ads front's requests.
    void LoadInterstitialAd();
    // The spacing counts from _lastInterstitialShownTime; an ad not ready starts a load instead.
    void ShowInterstitialAd();
    bool IsInterstitialReady() const { return sdk::ads::MediationAds::IsInterstitialReady(); }
    // Banner calls no code of the app makes: a 320x50 strip at the top of the screen.
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();

    // Registers the key and the bindable operations on a viewer type T built on this class.
    template <class T>
    static void Reflect(engine::reflect::TypeBuilder<T>& type);

protected:
    // Starts the network with _appKey; an empty key logs "App key should not be null" and starts nothing.
    void StartNetwork();
    // Listens to the network's six events (their ids in _listenerIds); Unsubscribe drops them.
    void Subscribe();
    void Unsubscribe();
    static void ForwardApplicationPause(bool paused);
};

template <class Base>
void InterstitialViewer<Base>::StartNetwork() {
    if (_appKey.empty()) {
        engine::Log::Error("App key should not be null");
        return;
    }
    // The key itself stays out of the log.
    sdk::ads::MediationAds::Init(_appKey, {sdk::ads::MediationAdFormat::Interstitial});
    engine::Log::Info("IronSource: initialisation started for the interstitial ad unit.");
}

template <class Base>
void InterstitialViewer<Base>::LoadInterstitialAd() {
    sdk::ads::MediationAds::LoadInterstitial();
    engine::Log::Info("IronSource: loading an interstitial ad.");
}

template <class Base>
void InterstitialViewer<Base>::ShowInterstitialAd() {
    AdsHandler* front = AdsHandler::Instance();
    const float spacing = front ? front->TimeBetweenInterstitialAdInSecs : 90.0f;
    const float elapsed = engine::Time::time - _lastInterstitialShownTime;
    if (elapsed < spacing) {
        engine::Log::Warning("Interstitial Ad is NOT shown as time passed since last ad is only " +
                             InvariantNumber(elapsed) + " secs < " + InvariantNumber(spacing) + " secs");
        return;
    }
    if (IsInterstitialReady()) {
        _lastInterstitialShownTime = engine::Time::time;
        sdk::ads::MediationAds::ShowInterstitial();
        engine::Log::Info("IronSource: showing the interstitial ad.");
    } else {
        engine::Log::Info("Interstitial was not ready");
        LoadInterstitialAd();
    }
}

template <class Base>
void InterstitialViewer<Base>::ForwardApplicationPause(bool paused) {
    engine::Log::Info(std::string("IronSource: application paused: ") + (paused ? "True" : "False"));
    sdk::ads::MediationAds::OnApplicationPause(paused);
}

template <class Base>
void InterstitialViewer<Base>::Subscribe() {
    using Events = sdk::ads::MediationEvents;
    engine::Ref<InterstitialViewer> self(this);
    auto& ids = _listenerIds;
    ids.push_back(Events::onSdkInitializationCompletedEvent.AddListener([self] {
        engine::Log::Info("IronSource: SDK initialization completed.");
        if (self) self.get()->IsInitialized = true;
    }));
    ids.push_back(Events::onImpressionDataReadyEvent.AddListener([](sdk::ads::ImpressionData data) {
        engine::Log::Info("IronSource: impression data ready: " + data.ToString() + " | " + data.allData);
    }));
    ids.push_back(Events::onInterstitialAdReadyEvent.AddListener([self](sdk::ads::MediationAdInfo info) {
        engine::Log::Info("IronSource: interstitial ad ready: " + info.ToString());
        if (self) self.get()->_interstitialAdLoadState = AdLoadState::Loaded;
    }));
    ids.push_back(Events::onInterstitialAdLoadFailedEvent.AddListener([self](sdk::ads::MediationError error) {
        engine::Log::Info("IronSource: interstitial ad load failed: " + error.ToString());
        if (self) self.get()->_interstitialAdLoadState = AdLoadState::Failed;
    }));
    ids.push_back(Events::onInterstitialAdOpenedEvent.AddListener([self](sdk::ads::MediationAdInfo info) {
        engine::Log::Info("IronSource: interstitial ad opened: " + info.ToString());
        if (self) self.get()->_interstitialAdLoadState = AdLoadState::Showing;
    }));
    ids.push_back(Events::onInterstitialAdClosedEvent.AddListener([self](sdk::ads::MediationAdInfo info) {
        engine::Log::Info("IronSource: interstitial ad closed: " + info.ToString());
        if (!self) return;
        InterstitialViewer& v = *self.get();
        engine::Log::Info(std::string("IronSource: interstitial state before: ") +
                          AdLoadStateName(v._interstitialAdLoadState));
        v._interstitialAdLoadState = AdLoadState::None;
        engine::Log::Info(std::string("IronSource: interstitial state after: ") +
                          AdLoadStateName(v._interstitialAdLoadState));
        v.LoadInterstitialAd();
    }));
}

template <class Base>
void InterstitialViewer<Base>::Unsubscribe() {
    using Events = sdk::ads::MediationEvents;
    auto& ids = _listenerIds;
    if (ids.size() != 6) {
        ids.clear();
        return;
    }
    Events::onSdkInitializationCompletedEvent.RemoveListener(ids[0]);
    Events::onImpressionDataReadyEvent.RemoveListener(ids[1]);
    Events::onInterstitialAdReadyEvent.RemoveListener(ids[2]);
    Events::onInterstitialAdLoadFailedEvent.RemoveListener(ids[3]);
    Events::onInterstitialAdOpenedEvent.RemoveListener(ids[4]);
    Events::onInterstitialAdClosedEvent.RemoveListener(ids[5]);
    ids.clear();
}

template <class Base>
void InterstitialViewer<Base>::LoadBannerAd() {
    sdk::ads::MediationAds::LoadBanner(sdk::ads::MediationBannerSize::Banner(),
                                       sdk::ads::MediationBannerPosition::Top);
    engine::Log::Info("IronSource: loading a banner ad.");
}
template <class Base>
void InterstitialViewer<Base>::ShowBannerAd() {
    sdk::ads::MediationAds::DisplayBanner();
    engine::Log::Info("IronSource: showing the banner ad.");
}
template <class Base>
void InterstitialViewer<Base>::HideBannerAd() {
    sdk::ads::MediationAds::HideBanner();
    engine::Log::Info("IronSource: hiding the banner ad.");
}
template <class Base>
void InterstitialViewer<Base>::DestroyBannerAd() {
    sdk::ads::MediationAds::DestroyBanner();
    engine::Log::Info("IronSource: destroying the banner ad.");
}

// TypeBuilder<T> takes members of T itself: the casts name this class's members as T's.
template <class Base>
template <class T>
void InterstitialViewer<Base>::Reflect(engine::reflect::TypeBuilder<T>& type) {
    using Op = void (T::*)();
    type.Field("_appKey", static_cast<std::string T::*>(&T::_appKey));
    type.Method("LoadInterstitialAd", static_cast<Op>(&T::LoadInterstitialAd));
    type.Method("ShowInterstitialAd", static_cast<Op>(&T::ShowInterstitialAd));
    type.Method("LoadBannerAd", static_cast<Op>(&T::LoadBannerAd));
    type.Method("ShowBannerAd", static_cast<Op>(&T::ShowBannerAd));
    type.Method("HideBannerAd", static_cast<Op>(&T::HideBannerAd));
    type.Method("DestroyBannerAd", static_cast<Op>(&T::DestroyBannerAd));
}

}  // namespace Zavrin::Modules::Ads::Scripts::mediation
