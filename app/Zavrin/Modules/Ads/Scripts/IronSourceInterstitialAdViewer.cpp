/*
 * Ties the engine's lifecycle calls to the shared mediation viewer: Awake fills an empty key,
 * enabling and disabling attach and detach the network listeners, and InitializeIronSource starts
 * the SDK with the key, so it belongs after Awake.
 */
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceInterstitialAdViewer.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/AdSettings.h"

namespace Zavrin::Modules::Ads::Scripts {

void IronSourceInterstitialAdViewer::Awake() {
    ::InterstitialAdViewer::Awake();
    if (_appKey.empty()) _appKey = sdk::ads::AdSettings::NetworkTwoAppKey();
}

// Has to alternate with OnDisable: Unsubscribe expects exactly six ids and matches them to the
// events by position.
void IronSourceInterstitialAdViewer::OnEnable() {
    Subscribe();
}
void IronSourceInterstitialAdViewer::OnDisable() {
    Unsubscribe();
}
void IronSourceInterstitialAdViewer::OnApplicationPause(bool paused) {
    ForwardApplicationPause(paused);
}

void IronSourceInterstitialAdViewer::InitializeIronSource() {
    StartNetwork();
}

ENGINE_REFLECT(IronSourceInterstitialAdViewer, "Zavrin.Modules.Ads.Scripts.IronSourceInterstitialAdViewer") {
    using T = IronSourceInterstitialAdViewer;
    type.Base<::InterstitialAdViewer>();
    T::Reflect(type);
    type.Method("InitializeIronSource", &T::InitializeIronSource);
}

}  // namespace Zavrin::Modules::Ads::Scripts
