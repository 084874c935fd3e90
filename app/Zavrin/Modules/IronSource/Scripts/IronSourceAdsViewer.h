#pragma once
#include <string>
#include <vector>

#include "app/extensions/SingletonComponent.h"

namespace Zavrin::Modules::IronSource::Scripts {

// The older stand-alone viewer of the second network, placed and bound by scene data: it starts
// the network itself and shows interstitials by the front's spacing rule, counted from its own
// creation, without registering with the ads front. The first one created survives scene
// changes; a later one destroys its own object. Main thread only.
class IronSourceAdsViewer : public NEL::GameUtils::SingletonComponent<IronSourceAdsViewer> {
public:
    enum class AdLoadState { None = 0, Loading = 1, Loaded = 2, Failed = 3, Showing = 4 };

    std::string _appKey;
    AdLoadState _interstitialAdLoadState = AdLoadState::None;
    // Game time of the last show; the creation time until the first.
    float _lastInterstitialShownTime = 0.0f;
    bool IsInitialized = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Keeps the key and starts the network; an empty key logs "App key should not be null".
    void InitializeIronSource(const std::string& appKey);
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    bool IsInterstitialReady() const;
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();

    std::vector<int> _listenerIds;

protected:
    void OnCreate() override;

private:
    bool _duplicate = false;
};

}  // namespace Zavrin::Modules::IronSource::Scripts
