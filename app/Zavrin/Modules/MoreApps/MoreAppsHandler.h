#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Zavrin/Modules/CrossPromotion/CatalogueRefresh.h"
#include "app/Zavrin/Modules/MoreApps/MoreAppData.h"
#include "app/extensions/SingletonComponent.h"

namespace engine {
class Sprite;
}

namespace Zavrin::Modules::MoreApps {

// Keeps the more-apps catalogue and its 256 x 256 icons in one flat cache folder and turns it
// into the list the strips show. Lives on the persistent hub; its refresh runs once each time
// it starts.
class MoreAppsHandler : public NEL::GameUtils::SingletonComponent<MoreAppsHandler> {
public:
    static constexpr const char* Stem = "Lurra-Bakery_Andriod";
    static constexpr const char* LocalPath = "MoreApps/";
    static constexpr const char* MoreAppVersionPref = "MoreAppsVersion";
    static constexpr int Dimension = 256;

    std::string _latestVersion;
    std::string _jsonLocalPath;
    bool CanShowMoreApps = false;

    void Start() override;
    // Rebuilds the list from the local catalogue; sets CanShowMoreApps when it is valid.
    void GenerateMoreApps();
    // The list, or null before the first GenerateMoreApps.
    const std::vector<MoreApp>* GetMoreApps() const { return _moreApps ? &*_moreApps : nullptr; }

    // An icon of the cache as a sprite that holds its texture; null when missing or broken.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& spriteName);
    static std::string GetFileName(const std::string& link);

    CrossPromotion::CatalogueRefresh& refresh() { return _refresh; }

private:
    std::optional<std::vector<MoreApp>> _moreApps;
    CrossPromotion::CatalogueRefresh _refresh;
};

}  // namespace Zavrin::Modules::MoreApps
