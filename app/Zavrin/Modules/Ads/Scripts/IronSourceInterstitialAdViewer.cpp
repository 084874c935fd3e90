#include "app/Zavrin/Modules/Ads/Scripts/IronSourceInterstitialAdViewer.h"

#include "app/Zavrin/Modules/Ads/Scripts/MediationInterstitial.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/AdSettings.h"

namespace Zavrin::Modules::Ads::Scripts {

void IronSourceInterstitialAdViewer::Awake() {
    ::InterstitialAdViewer::Awake();
    if (_appKey.empty()) _appKey = sdk::ads::AdSettings::NetworkTwoAppKey();
}

void IronSourceInterstitialAdViewer::OnEnable() {
    mediation::Subscribe(*this);
}
void IronSourceInterstitialAdViewer::OnDisable() {
    mediation::Unsubscribe(*this);
}
void IronSourceInterstitialAdViewer::OnApplicationPause(bool paused) {
    mediation::OnApplicationPause(paused);
}

void IronSourceInterstitialAdViewer::InitializeIronSource() {
    mediation::InitializeIronSource(*this);
}
void IronSourceInterstitialAdViewer::LoadInterstitialAd() {
    mediation::LoadInterstitialAd(*this);
}
void IronSourceInterstitialAdViewer::ShowInterstitialAd() {
    mediation::ShowInterstitialAd(*this);
}
bool IronSourceInterstitialAdViewer::IsInterstitialReady() const {
    return mediation::IsInterstitialReady(*this);
}
void IronSourceInterstitialAdViewer::LoadBannerAd() {
    mediation::LoadBannerAd();
}
void IronSourceInterstitialAdViewer::ShowBannerAd() {
    mediation::ShowBannerAd();
}
void IronSourceInterstitialAdViewer::HideBannerAd() {
    mediation::HideBannerAd();
}
void IronSourceInterstitialAdViewer::DestroyBannerAd() {
    mediation::DestroyBannerAd();
}

ENGINE_REFLECT(IronSourceInterstitialAdViewer, "Zavrin.Modules.Ads.Scripts.IronSourceInterstitialAdViewer") {
    using T = IronSourceInterstitialAdViewer;
    type.Base<::InterstitialAdViewer>();
    type.Field("_appKey", &T::_appKey);
    type.Method("InitializeIronSource", &T::InitializeIronSource);
    type.Method("LoadInterstitialAd", &T::LoadInterstitialAd);
    type.Method("ShowInterstitialAd", &T::ShowInterstitialAd);
    type.Method("LoadBannerAd", &T::LoadBannerAd);
    type.Method("ShowBannerAd", &T::ShowBannerAd);
    type.Method("HideBannerAd", &T::HideBannerAd);
    type.Method("DestroyBannerAd", &T::DestroyBannerAd);
}

}  // namespace Zavrin::Modules::Ads::Scripts
