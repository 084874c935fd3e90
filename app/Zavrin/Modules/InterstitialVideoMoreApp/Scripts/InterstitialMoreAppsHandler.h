#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/Zavrin/Modules/CrossPromotion/CatalogueRefresh.h"
#include "app/Zavrin/Modules/InterstitialVideoMoreApp/Scripts/VideoMoreAppData.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class Sprite;
class Text;
class VideoPlayer;
namespace ui {
class Image;
}
}  // namespace engine

namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts {

// The video interstitial: keeps the video catalogue, its icons and videos in the cache,
// prepares one random entry at a time and shows and hides its panel. States: hidden ->
// prepared (video held at speed 0) -> shown (music paused, video playing) -> hidden.
class InterstitialMoreAppsHandler : public NEL::GameUtils::SingletonComponent<InterstitialMoreAppsHandler> {
public:
    static constexpr const char* VideoMoreAppDir = "VideoMoreApp";
    static constexpr int IconDimension = 256;

    std::string _latestVersion;
    std::string _jsonLocalPath;
    bool _canLoadMoreApps = false;
    bool _canShowMoreApps = false;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::Text> appNameText;
    engine::Ref<engine::Button> downloadButton;
    engine::Ref<engine::Animator> moreAppsPanelAnimator;
    bool keepAdsLoadedAlways = false;

    static std::string VideoMoreAppVersionPref() { return "VideoMoreAppVersion"; }

    void Start() override;
    void LoadMoreApps();
    void ShowMoreApps();
    void HideMoreApps();

    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
    static std::string GetFileName(const std::string& link);
    // "file://" and the path with every byte outside the unreserved set and '/' percent-encoded,
    // so names holding "%20" or "?" open their own file. "file://" alone for an empty path.
    static std::string FileUrl(const std::string& path);

    CrossPromotion::CatalogueRefresh& refresh() { return _refresh; }

protected:
    void OnCreate() override;

private:
    void PlayPanelState(const char* state);
    CrossPromotion::CatalogueRefresh _refresh;
    std::shared_ptr<engine::Sprite> _iconSprite;
};

}  // namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts
