/*
 * Configures a CatalogueRefresh for the more-apps catalogue and turns the local copy into the list
 * the strips read. Start supplies the links, the paths and three callbacks, then starts the
 * refresh as a routine; the makeReady callback leads to GenerateMoreApps, which reads the file
 * back from _jsonLocalPath. An entry's sprite name is its icon's file name, and LoadSprite later
 * finds the cached icon by that name.
 */
#include "app/Zavrin/Modules/MoreApps/MoreAppsHandler.h"

#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "app/extensions/StorageManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace Zavrin::Modules::MoreApps {

using CrossPromotion::CatalogueFile;
using CrossPromotion::CatalogueRefresh;
using Library::Extensions::StorageManager;

void MoreAppsHandler::Start() {
    const std::string base = CrossPromotion::CrossPromotionSettings::Current().hostBaseAddress;
    _refresh.handler = CatalogueRefresh::Handler::MoreApps;
    _refresh.dir = "MoreApps";
    // LoadSprite looks directly under LocalPath with no version in the path, so the cache has to
    // stay flat.
    _refresh.versionFolders = false;
    _refresh.versionLink = base + "/versionInfo/" + Stem + ".txt";
    _refresh.catalogueLink = base + "/Json/" + Stem + ".json";
    _refresh.versionPref = MoreAppVersionPref;
    // Needs catalogueLink set first, because the local file takes its name from that link.
    _jsonLocalPath = std::string(LocalPath) + GetFileName(_refresh.catalogueLink);
    _refresh.jsonLocalPath = _jsonLocalPath;
    _refresh.latestVersion = &_latestVersion;
    _refresh.isValid = [](const std::string& text) { return MoreAppData::Parse(text).has_value(); };
    _refresh.files = [this](const std::string& text, const std::string& version) {
        std::vector<CatalogueFile> files;
        auto data = MoreAppData::Parse(text);
        if (!data) return files;
        for (const MoreAppData::MoreApp& app : data->moreApps) {
            CatalogueFile file;
            file.link = app.imageLink;
            file.localPath = _refresh.CachePath(app.imageLink, version);
            file.width = Dimension;
            file.height = Dimension;
            files.push_back(std::move(file));
        }
        return files;
    };
    _refresh.makeReady = [this] { GenerateMoreApps(); };
    StartRoutine(_refresh.Run());
}

void MoreAppsHandler::GenerateMoreApps() {
    // The list is emptied before parsing, so after a failed read GetMoreApps returns an empty
    // list, not null; CanShowMoreApps tells the two outcomes apart.
    _moreApps.emplace();
    auto data = MoreAppData::Parse(StorageManager::ReadNow(_jsonLocalPath, ""));
    if (!data) {
        CanShowMoreApps = false;
        return;
    }
    for (const MoreAppData::MoreApp& app : data->moreApps)
        _moreApps->emplace_back(GetFileName(app.imageLink), app.storeLink);
    CanShowMoreApps = true;
}

std::shared_ptr<engine::Sprite> MoreAppsHandler::LoadSprite(const std::string& spriteName) {
    // The names in the list come from a downloaded catalogue, so a name is checked before it
    // becomes part of a path.
    if (!CrossPromotion::IsSafeCacheName(spriteName)) return nullptr;
    return CatalogueRefresh::LoadCachedSprite(std::string(LocalPath) + spriteName);
}

std::string MoreAppsHandler::GetFileName(const std::string& link) {
    return CrossPromotion::FileNameOfLink(link);
}

ENGINE_REFLECT(MoreAppsHandler, "Zavrin.Modules.MoreApps.MoreAppsHandler") {
    type.Base<engine::Behaviour>();
}

}  // namespace Zavrin::Modules::MoreApps
