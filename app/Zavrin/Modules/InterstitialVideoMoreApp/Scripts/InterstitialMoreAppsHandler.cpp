/*
 * Feeds a promotion panel from a cached catalogue. Start describes the download to a
 * CatalogueRefresh and runs it as a routine, whose makeReady callback sets _canLoadMoreApps.
 * LoadMoreApps then picks an entry, points the widgets at cached files and sets _canShowMoreApps,
 * which ShowMoreApps requires and HideMoreApps clears. With keepAdsLoadedAlways the next entry is
 * loaded after each hide; otherwise a caller has to load again before the next show.
 */
#include "app/Zavrin/Modules/InterstitialVideoMoreApp/Scripts/InterstitialMoreAppsHandler.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "app/Zavrin/Modules/InterstitialVideoMoreApp/Scripts/NativeAppStoreHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/CollectionsExtension.h"
#include "app/extensions/ComponentExtensions.h"
#include "app/extensions/StorageManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts {

using CrossPromotion::CatalogueFile;
using CrossPromotion::CatalogueRefresh;
using Library::Extensions::ComponentExtensions;
using Library::Extensions::StorageManager;

void InterstitialMoreAppsHandler::OnCreate() {
    SingletonComponent::OnCreate();
    PlayPanelState("Hidden");
}

// The panel animator is optional: without one, the handler's flags still change but no panel state
// is played.
void InterstitialMoreAppsHandler::PlayPanelState(const char* state) {
    if (moreAppsPanelAnimator) moreAppsPanelAnimator->Play(state);
}

void InterstitialMoreAppsHandler::Start() {
    engine::Files::CreateDirectory(StorageManager::ExternalLocation());
    const auto& settings = CrossPromotion::CrossPromotionSettings::Current();
    const std::string stem = settings.videoMoreAppStem;
    _refresh.handler = CatalogueRefresh::Handler::Video;
    _refresh.dir = VideoMoreAppDir;
    _refresh.versionFolders = true;
    _refresh.versionLink = settings.hostBaseAddress + "/versionInfo/" + stem + ".txt";
    _refresh.catalogueLink = settings.hostBaseAddress + "/Json/" + stem + ".json";
    _refresh.versionPref = VideoMoreAppVersionPref();
    // The catalogue is cached under the version link's file name, not the JSON link's: stem
    // "videos" gives "VideoMoreApp/videos.txt", and LoadMoreApps parses JSON from that path.
    // versionLink has to be set before this line.
    _jsonLocalPath = std::string(VideoMoreAppDir) + "/" + GetFileName(_refresh.versionLink);
    _refresh.jsonLocalPath = _jsonLocalPath;
    // The refresh gets a pointer to the member, so both sides share one version string;
    // LoadMoreApps builds its cache paths from it.
    _refresh.latestVersion = &_latestVersion;
    // Validity is judged by the same Parse that LoadMoreApps uses, so a text accepted here can
    // also be read there.
    _refresh.isValid = [](const std::string& text) { return VideoMoreAppData::Parse(text).has_value(); };
    // Lists what one catalogue version needs on disk. The text is parsed again because isValid
    // keeps only a yes or no; unreadable text gives an empty list.
    _refresh.files = [this](const std::string& text, const std::string& version) {
        std::vector<CatalogueFile> files;
        auto data = VideoMoreAppData::Parse(text);
        if (!data) return files;
        for (const auto& app : data->moreApps) {
            CatalogueFile icon;
            icon.link = app.iconLink;
            icon.localPath = _refresh.CachePath(app.iconLink, version);
            icon.width = IconDimension;
            icon.height = IconDimension;
            files.push_back(std::move(icon));
        }
        // A second loop keeps the icons ahead of the videos: two apps give icon, icon, video,
        // video.
        for (const auto& app : data->moreApps) {
            CatalogueFile video;
            video.kind = CatalogueFile::Kind::Video;
            video.link = app.videoLink;
            video.localPath = _refresh.CachePath(app.videoLink, version);
            files.push_back(std::move(video));
        }
        return files;
    };
    _refresh.makeReady = [this] { _canLoadMoreApps = true; };
    // The stem comes from settings and ends up in a local file name, so it is checked before the
    // routine starts. After a refusal makeReady is not reached through this Start, and
    // LoadMoreApps stops at its _canLoadMoreApps test.
    if (!CrossPromotion::IsSafeCacheName(stem + ".txt")) {
        engine::Log::Error("Refused video catalogue stem: \"" + stem + "\"");
        return;
    }
    StartRoutine(_refresh.Run());
    // The refresh takes an unknown time, so the first load waits for the flag that makeReady sets.
    if (keepAdsLoadedAlways)
        ComponentExtensions::WaitUntilAndInvoke(
            *this, [this] { return _canLoadMoreApps; }, [this] { LoadMoreApps(); });
}

void InterstitialMoreAppsHandler::LoadMoreApps() {
    engine::Log::Info("Loading more apps");
    if (videoPlayer) videoPlayer->SetPlaybackSpeed(0.0f);
    // Cleared before the early returns below, so a load that fails leaves ShowMoreApps refusing
    // instead of showing the previous entry.
    _canShowMoreApps = false;
    PlayPanelState("Hidden");
    if (!_canLoadMoreApps) return;
    // The file is read again on each load, so an entry comes from the catalogue now in the cache.
    // Parse gives no value for an empty list, so the random pick below has at least one element.
    auto data = VideoMoreAppData::Parse(StorageManager::ReadNow(_jsonLocalPath, ""));
    if (!data) return;
    const VideoMoreAppData::VideoMoreApp app =
        NEL::GameUtils::CollectionsExtension::GetRandomElement(data->moreApps);
    engine::Log::Info("Random more app: " + app.appName);
    engine::Log::Info(app.videoLink);
    engine::Log::Info(app.iconLink);

    // Maps a link to its cached file: a link whose file name is "a.mp4", under version "3", gives
    // "VideoMoreApp/3/a.mp4". Both the name and the version become path parts, so if either is
    // refused the result is empty.
    auto cached = [this](const std::string& link) -> std::string {
        const std::string name = GetFileName(link);
        if (!CrossPromotion::IsSafeCacheName(name) || !CrossPromotion::IsSafeCacheName(_latestVersion))
            return {};
        return std::string(VideoMoreAppDir) + "/" + _latestVersion + "/" + name;
    };
    if (videoPlayer) {
        const std::string video = cached(app.videoLink);
        std::optional<std::string> full = video.empty() ? std::nullopt : StorageManager::GetFullPath(video);
        videoPlayer->SetUrl(FileUrl(full.value_or("")));
        videoPlayer->SetPlaybackSpeed(0.0f);
    }
    if (iconImage) {
        const std::string icon = cached(app.iconLink);
        // The member shares ownership of the sprite because the image is handed only a raw
        // pointer. A refused path gives null, which takes the previous entry's icon off the image.
        _iconSprite = icon.empty() ? nullptr : LoadSprite(icon);
        iconImage->SetSprite(_iconSprite.get());
    }
    if (appNameText) appNameText->SetText(app.appName);
    if (downloadButton) {
        // Each load adds a listener, so the old ones go first; otherwise one click would also act
        // for the entries loaded earlier.
        downloadButton->onClick.RemoveAllListeners();
        // `app` is captured by value, here and in the gate's callback, because both can run long
        // after LoadMoreApps has returned.
        downloadButton->onClick.AddListener(*this, [app] {
            PluginManager* hub = PluginManager::Instance();
            if (hub) hub->PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
            // The store is opened only from the gate's callback, so without a hub it stays closed.
            // The analytics event below belongs to the click and is logged in either case.
            if (hub) {
                hub->ShowParentalGate([app] {
                    Yol::NativeAppsStore::NativeAppStoreHandler::OpenApp(
                        app.appleAppId, app.campaignParameter, app.storeLink);
                });
            }
            Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::LogEvent(
                Zavrin::Modules::Firebase::Analytics::AnalyticsEvents::MoreAppsFromVideo(app.storeLink,
                                                                                         app.appleAppId));
        });
    }
    // Set last, when the widgets that exist have been filled. A missing widget does not prevent
    // showing.
    _canShowMoreApps = true;
}

void InterstitialMoreAppsHandler::ShowMoreApps() {
    if (!_canShowMoreApps) {
        engine::Log::Info("Please Load More Apps first");
        return;
    }
    if (auto* hub = PluginManager::Instance()) hub->PauseBgMusic();
    if (videoPlayer) {
        // Undoes the speed of 0 set by LoadMoreApps; without this the video would start but stand
        // still.
        videoPlayer->SetPlaybackSpeed(1.0f);
        videoPlayer->Play();
    }
    PlayPanelState("Show");
}

void InterstitialMoreAppsHandler::HideMoreApps() {
    if (videoPlayer) videoPlayer->SetPlaybackSpeed(0.0f);
    PlayPanelState("Hide");
    // Each load allows one presentation, which may be shown repeatedly until it is hidden.
    _canShowMoreApps = false;
    if (auto* hub = PluginManager::Instance()) hub->PlayDefaultBgMusic();
    if (keepAdsLoadedAlways) {
        // LoadMoreApps plays "Hidden" at once, so calling it directly here would cut off the
        // "Hide" state just started. The delay leaves that state time to play, and the readiness
        // wait follows it.
        ComponentExtensions::Invoke(
            *this,
            [this] {
                ComponentExtensions::WaitUntilAndInvoke(
                    *this, [this] { return _canLoadMoreApps; }, [this] { LoadMoreApps(); });
            },
            3.0f, false);
    }
}

std::shared_ptr<engine::Sprite> InterstitialMoreAppsHandler::LoadSprite(const std::string& path) {
    return CatalogueRefresh::LoadCachedSprite(path);
}

std::string InterstitialMoreAppsHandler::GetFileName(const std::string& link) {
    return CrossPromotion::FileNameOfLink(link);
}

std::string InterstitialMoreAppsHandler::FileUrl(const std::string& path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are taken as unsigned: a negative char would be an invalid argument to isalnum and
    // would index outside HEX.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // gives 2 and 0, so "%20"; byte 0xC3 gives "%C3".
            url += HEX[c >> 4];
            url += HEX[c & 15];
        }
    }
    return url;
}

// Registers the widget references, the keep-loaded switch and the three panel actions under text
// names. The names are plain strings, so renaming a member in C++ does not change them.
ENGINE_REFLECT(InterstitialMoreAppsHandler,
               "Zavrin.Modules.InterstitialVideoMoreApp.Scripts.InterstitialMoreAppsHandler") {
    using T = InterstitialMoreAppsHandler;
    type.Base<engine::Behaviour>();
    type.Field("videoPlayer", &T::videoPlayer);
    type.Field("iconImage", &T::iconImage);
    type.Field("appNameText", &T::appNameText);
    type.Field("downloadButton", &T::downloadButton);
    type.Field("moreAppsPanelAnimator", &T::moreAppsPanelAnimator);
    type.Field("keepAdsLoadedAlways", &T::keepAdsLoadedAlways);
    type.Method("LoadMoreApps", &T::LoadMoreApps);
    type.Method("ShowMoreApps", &T::ShowMoreApps);
    type.Method("HideMoreApps", &T::HideMoreApps);
}

}  // namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts
