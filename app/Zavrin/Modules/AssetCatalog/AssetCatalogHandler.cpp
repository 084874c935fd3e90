/*
 * Lists the catalog's resource locations per asset type, then finds assets by name within those
 * lists and starts their loads. The constructor starts a chain in which ListLabel handles one
 * table row and begins the next when the listing completes. Until a type's row is done, LoadOne
 * and LoadMany log an error and return null for it.
 */
#include "app/Zavrin/Modules/AssetCatalog/AssetCatalogHandler.h"

#include "app/Zavrin/Log.h"
#include "app/extensions/AssetCatalogHelper.h"

namespace {

// The table is taken by value and copied into each callback, because the constructor's reference
// may be gone when a listing completes. The weak pointer lets the chain stop once the location
// table no longer exists, without keeping it alive.
void ListLabel(AssetCatalogHandler::LabelTable table, size_t index,
               std::weak_ptr<AssetCatalogHandler::LocationTable> target) {
    if (index >= table.size() || target.expired()) return;
    const auto& [label, typeName] = table[index];
    // The listing writes through a raw pointer, so the callback holds a share of this vector to
    // keep it alive until the results are copied.
    auto found = std::make_shared<std::vector<engine::ResourceLocation>>();
    auto handle = engine::AssetCatalog::LoadResourceLocations(label, typeName, found.get());
    auto next = [table, index, target, found](const engine::AssetHandle<engine::Object>&) {
        auto locations = target.lock();
        if (!locations) return;
        // Stored under its type without appending: this front's table names each type once.
        (*locations)[table[index].second] = *found;
        ListLabel(table, index + 1, target);
    };
    NEL::AssetCatalogHelper::AssetCatalogHelper::WhenLoadCompletes(handle, next);
}

}  // namespace

AssetCatalogHandler::AssetCatalogHandler(const LabelTable& labelAndTypes) {
    ListLabel(labelAndTypes, 0, locations_);
}

// Null means the type has not been listed, either because its row is still pending or because the
// table lacks it. A type listed without results gives an empty list instead. The pointer refers
// into the location table, so use it at once.
const std::vector<engine::ResourceLocation>* AssetCatalogHandler::ListOf(std::type_index type) const {
    std::string typeName = NEL::AssetCatalogHelper::AssetCatalogHelper::CatalogTypeName(type);
    auto it = locations_->find(typeName);
    if (it == locations_->end()) {
        Log::PrintError("No label found: " + typeName);
        return nullptr;
    }
    return &it->second;
}

std::shared_ptr<engine::detail::AssetLoadState> AssetCatalogHandler::LoadOne(std::type_index type,
                                                                             const std::string& assetName) {
    const auto* list = ListOf(type);
    if (!list) return nullptr;
    for (const auto& location : *list) {
        // This is a substring test and the first hit in listing order wins: "Cat" also matches a
        // location containing "Category". An empty name matches the first location.
        if (location.ToString().find(assetName) == std::string::npos) continue;
        Log::Print("Loading asset: " + location.ToString());
        return engine::AssetCatalog::Start({location}, type);
    }
    Log::PrintError("No asset found: " + assetName);
    return nullptr;
}

// Gathers every match of each name, grouped in the order of the names. A location that matches two
// names is added twice, and a name without a match is skipped silently, unlike in LoadOne. Start
// is called even when nothing was gathered.
std::shared_ptr<engine::detail::AssetLoadState> AssetCatalogHandler::LoadMany(
    std::type_index type, const std::vector<std::string>& assetNames) {
    const auto* list = ListOf(type);
    if (!list) return nullptr;
    std::vector<engine::ResourceLocation> gathered;
    for (const auto& name : assetNames) {
        for (const auto& location : *list) {
            if (location.ToString().find(name) != std::string::npos) gathered.push_back(location);
        }
    }
    return engine::AssetCatalog::Start(gathered, type);
}
