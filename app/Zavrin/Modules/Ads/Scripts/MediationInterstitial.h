#pragma once
// What the second network's two interstitial viewers share (the registered one and the older
// stand-alone one): initialisation, event handling, loading, the spacing rule and the banner
// calls. T has the fields _appKey, _interstitialAdLoadState (an enum with the AdLoadState
// members), _lastInterstitialShownTime, IsInitialized and _listenerIds. The network raises
// every event on the main thread.
#include <string>
#include <vector>

#include "app/Zavrin/Modules/Ads/Scripts/AdEvents.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdLoadState.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Ref.h"
#include "sdk/ads/MediationAds.h"
#include "sdk/ads/MediationEvents.h"

namespace Zavrin::Modules::Ads::Scripts::mediation {

template <class State>
const char* StateName(State state) {
    return AdLoadStateName(::AdLoadState(int(state)));
}

template <class T>
void InitializeIronSource(T& viewer) {
    if (viewer._appKey.empty()) {
        engine::Log::Error("App key should not be null");
        return;
    }
    // The key itself stays out of the log.
    sdk::ads::MediationAds::Init(viewer._appKey, {sdk::ads::MediationAdFormat::Interstitial});
    engine::Log::Info("IronSource: initialisation started for the interstitial ad unit.");
}

template <class T>
void LoadInterstitialAd(T&) {
    sdk::ads::MediationAds::LoadInterstitial();
    engine::Log::Info("IronSource: loading an interstitial ad.");
}

template <class T>
bool IsInterstitialReady(const T&) {
    return sdk::ads::MediationAds::IsInterstitialReady();
}

// The spacing counts from _lastInterstitialShownTime; an ad not ready starts a load instead.
template <class T>
void ShowInterstitialAd(T& viewer) {
    AdsHandler* front = AdsHandler::Instance();
    const float spacing = front ? front->TimeBetweenInterstitialAdInSecs : 90.0f;
    const float elapsed = engine::Time::time - viewer._lastInterstitialShownTime;
    if (elapsed < spacing) {
        engine::Log::Warning("Interstitial Ad is NOT shown as time passed since last ad is only " +
                             InvariantNumber(elapsed) + " secs < " + InvariantNumber(spacing) + " secs");
        return;
    }
    if (IsInterstitialReady(viewer)) {
        viewer._lastInterstitialShownTime = engine::Time::time;
        sdk::ads::MediationAds::ShowInterstitial();
        engine::Log::Info("IronSource: showing the interstitial ad.");
    } else {
        engine::Log::Info("Interstitial was not ready");
        LoadInterstitialAd(viewer);
    }
}

inline void OnApplicationPause(bool paused) {
    engine::Log::Info(std::string("IronSource: application paused: ") + (paused ? "True" : "False"));
    sdk::ads::MediationAds::OnApplicationPause(paused);
}

template <class T>
void Subscribe(T& viewer) {
    using Events = sdk::ads::MediationEvents;
    using State = decltype(viewer._interstitialAdLoadState);
    engine::Ref<T> self(&viewer);
    auto& ids = viewer._listenerIds;
    ids.push_back(Events::onSdkInitializationCompletedEvent.AddListener([self] {
        engine::Log::Info("IronSource: SDK initialization completed.");
        if (self) self.get()->IsInitialized = true;
    }));
    ids.push_back(Events::onImpressionDataReadyEvent.AddListener([](sdk::ads::ImpressionData data) {
        engine::Log::Info("IronSource: impression data ready: " + data.ToString() + " | " + data.allData);
    }));
    ids.push_back(Events::onInterstitialAdReadyEvent.AddListener([self](sdk::ads::MediationAdInfo info) {
        engine::Log::Info("IronSource: interstitial ad ready: " + info.ToString());
        if (self) self.get()->_interstitialAdLoadState = State::Loaded;
    }));
    ids.push_back(Events::onInterstitialAdLoadFailedEvent.AddListener([self](sdk::ads::MediationError error) {
        engine::Log::Info("IronSource: interstitial ad load failed: " + error.ToString());
        if (self) self.get()->_interstitialAdLoadState = State::Failed;
    }));
    ids.push_back(Events::onInterstitialAdOpenedEvent.AddListener([self](sdk::ads::MediationAdInfo info) {
        engine::Log::Info("IronSource: interstitial ad opened: " + info.ToString());
        if (self) self.get()->_interstitialAdLoadState = State::Showing;
    }));
    ids.push_back(Events::onInterstitialAdClosedEvent.AddListener([self](sdk::ads::MediationAdInfo info) {
        engine::Log::Info("IronSource: interstitial ad closed: " + info.ToString());
        if (!self) return;
        T& v = *self.get();
        engine::Log::Info(std::string("IronSource: interstitial state before: ") +
                          StateName(v._interstitialAdLoadState));
        v._interstitialAdLoadState = State::None;
        engine::Log::Info(std::string("IronSource: interstitial state after: ") +
                          StateName(v._interstitialAdLoadState));
        LoadInterstitialAd(v);
    }));
}

template <class T>
void Unsubscribe(T& viewer) {
    using Events = sdk::ads::MediationEvents;
    auto& ids = viewer._listenerIds;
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

// The banner calls no code of the app makes: a 320x50 strip at the top.
inline void LoadBannerAd() {
    sdk::ads::MediationAds::LoadBanner(sdk::ads::MediationBannerSize::Banner(),
                                       sdk::ads::MediationBannerPosition::Top);
    engine::Log::Info("IronSource: loading a banner ad.");
}
inline void ShowBannerAd() {
    sdk::ads::MediationAds::DisplayBanner();
    engine::Log::Info("IronSource: showing the banner ad.");
}
inline void HideBannerAd() {
    sdk::ads::MediationAds::HideBanner();
    engine::Log::Info("IronSource: hiding the banner ad.");
}
inline void DestroyBannerAd() {
    sdk::ads::MediationAds::DestroyBanner();
    engine::Log::Info("IronSource: destroying the banner ad.");
}

}  // namespace Zavrin::Modules::Ads::Scripts::mediation
