/*
 * Adds duplicate handling to the inherited interstitial viewer. OnCreate decides whether this
 * instance survives, and the enable and pause hooks do nothing for one marked as a duplicate.
 */
#include "app/Zavrin/Modules/IronSource/Scripts/IronSourceAdsViewer.h"

#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::IronSource::Scripts {

void IronSourceAdsViewer::OnCreate() {
    if (Instance() && Instance() != this) {
        // Set before the return so that OnEnable and OnApplicationPause stay inactive if they
        // still reach this object.
        _duplicate = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    SingletonComponent<IronSourceAdsViewer>::OnCreate();
    _lastInterstitialShownTime = engine::Time::time;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void IronSourceAdsViewer::OnEnable() {
    if (!_duplicate) Subscribe();
}
void IronSourceAdsViewer::OnDisable() {
    // There is no duplicate test here, so this can run without an earlier Subscribe.
    Unsubscribe();
}
void IronSourceAdsViewer::OnApplicationPause(bool paused) {
    if (!_duplicate) ForwardApplicationPause(paused);
}

void IronSourceAdsViewer::InitializeIronSource(const std::string& appKey) {
    // StartNetwork takes no argument, so the key has to be stored first.
    _appKey = appKey;
    StartNetwork();
}

ENGINE_REFLECT(IronSourceAdsViewer, "Zavrin.Modules.IronSource.Scripts.IronSourceAdsViewer") {
    using T = IronSourceAdsViewer;
    type.Base<engine::Behaviour>();
    T::Reflect(type);
    type.Method("InitializeIronSource", &T::InitializeIronSource);
}

}  // namespace Zavrin::Modules::IronSource::Scripts
