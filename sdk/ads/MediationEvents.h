#pragma once
#include "sdk/ads/ImpressionData.h"
#include "sdk/ads/MediationAdInfo.h"
#include "sdk/ads/MediationError.h"
#include "sdk/common/SdkEvent.h"

namespace sdk::ads {

// The second network's events. The network raises every one of them on the main thread
// (posted from its own threads), after the call that caused it has returned.
struct MediationEvents {
    static inline common::SdkEvent<> onSdkInitializationCompletedEvent;
    static inline common::SdkEvent<ImpressionData> onImpressionDataReadyEvent;

    static inline common::SdkEvent<MediationAdInfo> onInterstitialAdReadyEvent;
    static inline common::SdkEvent<MediationError> onInterstitialAdLoadFailedEvent;
    static inline common::SdkEvent<MediationAdInfo> onInterstitialAdOpenedEvent;
    static inline common::SdkEvent<MediationAdInfo> onInterstitialAdShowSucceededEvent;
    static inline common::SdkEvent<MediationError, MediationAdInfo> onInterstitialAdShowFailedEvent;
    static inline common::SdkEvent<MediationAdInfo> onInterstitialAdClickedEvent;
    static inline common::SdkEvent<MediationAdInfo> onInterstitialAdClosedEvent;

    static inline common::SdkEvent<MediationAdInfo> onBannerAdLoadedEvent;
    static inline common::SdkEvent<MediationError> onBannerAdLoadFailedEvent;
    static inline common::SdkEvent<MediationAdInfo> onBannerAdClickedEvent;

    // Drops every listener (tests; part of MediationAds::Reset).
    static void RemoveAllListeners();
};

}  // namespace sdk::ads
