#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/AssetCatalog.h"

// The hub's own older catalogue front, reached through PluginManager::LoadAsset / LoadAssets.
// It lists the labelled locations on later frames and loads by the same substring match as
// NEL::AssetCatalogHelper, without a readiness wait; its handles are never released by it.
// Owned by the hub. Main thread only.
class AssetCatalogHandler {
public:
    // Label -> catalogue type name; a type may appear once (a later label of it replaces the list).
    using LabelTable = std::vector<std::pair<std::string, std::string>>;
    // Catalogue type name -> locations.
    using LocationTable = std::map<std::string, std::vector<engine::ResourceLocation>>;

    // Starts listing the locations, label by label.
    explicit AssetCatalogHandler(const LabelTable& labelAndTypes);

    // The first location of T whose key contains `assetName`, loading (completes on a later
    // frame). An empty, invalid handle, logged, when T has no list yet ("No label found: <type>")
    // or nothing matches ("No asset found: <name>").
    template <class T>
    engine::AssetHandle<T> Load(const std::string& assetName) {
        return engine::AssetHandle<T>(LoadOne(typeid(T), assetName));
    }
    // One combined load of every location of T whose key contains a name, name by name (a
    // location matching two names is loaded twice).
    template <class T>
    engine::AssetHandle<T> Load(const std::vector<std::string>& assetNames) {
        return engine::AssetHandle<T>(LoadMany(typeid(T), assetNames));
    }

    const LocationTable& _iResorucesLocations() const { return *locations_; }

private:
    std::shared_ptr<engine::detail::AssetLoadState> LoadOne(std::type_index type,
                                                            const std::string& assetName);
    std::shared_ptr<engine::detail::AssetLoadState> LoadMany(std::type_index type,
                                                             const std::vector<std::string>& assetNames);
    const std::vector<engine::ResourceLocation>* ListOf(std::type_index type) const;

    // Shared with the pending listing so an answer after the hub is gone touches nothing freed.
    std::shared_ptr<LocationTable> locations_ = std::make_shared<LocationTable>();
};
