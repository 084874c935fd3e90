#pragma once
#include <memory>
#include <string>

#include "app/Zavrin/Modules/Ads/Scripts/BannerAdSizeEnum.h"
#include "app/Zavrin/Modules/Ads/Scripts/BannerAdViewer.h"
#include "engine/routine/Routine.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/AdSize.h"

namespace sdk::ads {
class BannerView;
}

namespace Zavrin::Modules::Ads::Scripts {

// The first network's banner: one view, created by StartLoadingAndShowAd, that loads once the
// ads are ready and the device is online, retries failed loads every 10 s without limit, and
// keeps the visibility last set on it. Main thread only.
class AdMobBannerAdViewer : public BannerAdViewer {
public:
    bool _useBannerTestId = true;
    // Empty: the build's setting ("ads.networkOne.units.banner").
    std::string _bannerADUnitId;
    sdk::ads::AdPosition BannerAdPosition = sdk::ads::AdPosition::Bottom;
    Zavrin::Scripts::BannerAdSizeEnum _bannerAdSize = Zavrin::Scripts::BannerAdSizeEnum::Banner;
    // Adaptive banner: _bannerAdWidth (dp) in place of the full width.
    bool _bannerAdCustomWidth = false;
    int _bannerAdWidth = 0;

    // The network's test unit id, a setting of the build ("ads.networkOne.testUnits").
    static std::string BANNER_AD_TEST_UNIT_ID();
    std::string BannerADUnitId() const;
    sdk::ads::AdSize BannerAdSize() const;

    // Creates the view (replacing one), starts the load routine and applies
    // AdsHandler::ShowBannerAtStart.
    void StartLoadingAndShowAd();
    // Restarts the load routine, which waits for readiness and reachability again; the view stays.
    void ReloadAd() override;
    void DestroyAd() override;
    // Without a view nothing happens; otherwise shows or hides it and records IsShowing.
    void SetAdVisibility(bool value) override;
    float GetWidthInPixels() override;
    float GetHeightInPixels() override;

    sdk::ads::BannerView* bannerView() const { return _bannerView.get(); }
    bool isLoadRoutineRunning() const { return _adLoadRoutine.IsRunning(); }

    void OnDestroy() override;

private:
    void CreateBannerView();
    engine::Routine LoadRoutine();

    std::unique_ptr<sdk::ads::BannerView> _bannerView;
    engine::RoutineHandle _adLoadRoutine;
};

}  // namespace Zavrin::Modules::Ads::Scripts
