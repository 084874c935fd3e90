#include "app/Zavrin/Modules/IronSource/Scripts/IronSourceAdsViewer.h"

#include "app/Zavrin/Modules/Ads/Scripts/MediationInterstitial.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::IronSource::Scripts {

namespace mediation = Zavrin::Modules::Ads::Scripts::mediation;

void IronSourceAdsViewer::OnCreate() {
    if (Instance() && Instance() != this) {
        _duplicate = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    SingletonComponent<IronSourceAdsViewer>::OnCreate();
    _lastInterstitialShownTime = engine::Time::time;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void IronSourceAdsViewer::OnEnable() {
    if (!_duplicate) mediation::Subscribe(*this);
}
void IronSourceAdsViewer::OnDisable() {
    mediation::Unsubscribe(*this);
}
void IronSourceAdsViewer::OnApplicationPause(bool paused) {
    if (!_duplicate) mediation::OnApplicationPause(paused);
}

void IronSourceAdsViewer::InitializeIronSource(const std::string& appKey) {
    _appKey = appKey;
    mediation::InitializeIronSource(*this);
}
void IronSourceAdsViewer::LoadInterstitialAd() {
    mediation::LoadInterstitialAd(*this);
}
void IronSourceAdsViewer::ShowInterstitialAd() {
    mediation::ShowInterstitialAd(*this);
}
bool IronSourceAdsViewer::IsInterstitialReady() const {
    return mediation::IsInterstitialReady(*this);
}
void IronSourceAdsViewer::LoadBannerAd() {
    mediation::LoadBannerAd();
}
void IronSourceAdsViewer::ShowBannerAd() {
    mediation::ShowBannerAd();
}
void IronSourceAdsViewer::HideBannerAd() {
    mediation::HideBannerAd();
}
void IronSourceAdsViewer::DestroyBannerAd() {
    mediation::DestroyBannerAd();
}

ENGINE_REFLECT(IronSourceAdsViewer, "Zavrin.Modules.IronSource.Scripts.IronSourceAdsViewer") {
    using T = IronSourceAdsViewer;
    type.Base<engine::Behaviour>();
    type.Field("_appKey", &T::_appKey);
    type.Method("InitializeIronSource", &T::InitializeIronSource);
    type.Method("LoadInterstitialAd", &T::LoadInterstitialAd);
    type.Method("ShowInterstitialAd", &T::ShowInterstitialAd);
    type.Method("LoadBannerAd", &T::LoadBannerAd);
    type.Method("ShowBannerAd", &T::ShowBannerAd);
    type.Method("HideBannerAd", &T::HideBannerAd);
    type.Method("DestroyBannerAd", &T::DestroyBannerAd);
}

}  // namespace Zavrin::Modules::IronSource::Scripts
