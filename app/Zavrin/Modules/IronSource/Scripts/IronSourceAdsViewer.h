#pragma once
#include <string>

#include "app/Zavrin/Modules/Ads/Scripts/MediationInterstitial.h"
#include "app/extensions/SingletonComponent.h"

namespace Zavrin::Modules::IronSource::Scripts {

// The older stand-alone viewer of the second network, placed and bound by scene data: it starts
// the network itself and shows interstitials by the front's spacing rule, counted from its own
// creation, without registering with the ads front. The first one created survives scene
// changes; a later one destroys its own object. Main thread only.
class IronSourceAdsViewer : public Ads::Scripts::mediation::InterstitialViewer<
                                NEL::GameUtils::SingletonComponent<IronSourceAdsViewer>> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Keeps the key and starts the network; an empty key logs "App key should not be null".
    void InitializeIronSource(const std::string& appKey);

protected:
    void OnCreate() override;

private:
    bool _duplicate = false;
};

}  // namespace Zavrin::Modules::IronSource::Scripts
