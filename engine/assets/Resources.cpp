/*
 * Finds files under the resources folder from paths without extension, loads them through
 * AssetLoaders and keeps the results in a cache keyed by path and type. Synchronous loads return
 * raw pointers into that cache, so unloading an entry may destroy the object behind them.
 * Asynchronous loads share only the path lookup: they go to AssetCatalog and neither read nor fill
 * the cache.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <map>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/TemplateAsset.h"

namespace engine {
namespace {
std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Object>>& Loaded() {
    static std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Object>> loaded;
    return loaded;
}
}  // namespace

ENGINE_STATICS_RESET(Resources) { Resources::UnloadAll(); }

std::string Resources::Resolve(const std::string& path) {
    // The test is on plain text, so a name such as "a..b" is refused as well as a parent folder
    // step.
    if (path.empty() || path.find("..") != std::string::npos) return "";
    std::filesystem::path relative = std::filesystem::path("resources") / path;
    std::filesystem::path full = data::AssetLoaders::FullPath(relative.string());
    std::error_code ec;
    // A path that already carries its extension is taken as it stands. The error_code form makes a
    // missing file give false instead of throwing.
    if (std::filesystem::is_regular_file(full, ec)) return relative.string();
    std::filesystem::path dir = full.parent_path();
    std::string stem = full.filename().string();
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // Side files (".png.json") are settings, not resources.
        if (entry.is_regular_file() && entry.path().stem() == stem && entry.path().extension() != ".json") {
            return (relative.parent_path() / entry.path().filename()).string();
        }
    }
    // The second pass admits ".json", so "config" finds "config.json" when no other file has that
    // stem.
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().stem() == stem) {
            return (relative.parent_path() / entry.path().filename()).string();
        }
    }
    return "";
}

Object* Resources::LoadObject(const std::string& path, std::type_index type) {
    auto key = std::make_pair(path, type);
    if (auto it = Loaded().find(key); it != Loaded().end()) {
        // The cache keeps the TemplateAsset itself, while callers receive its root object.
        auto* templ = dynamic_cast<data::TemplateAsset*>(it->second.get());
        return templ ? &templ->root() : it->second.get();
    }
    std::string file = Resolve(path);
    // Failures are not cached, so the next call searches the folder again.
    if (file.empty()) return nullptr;
    std::string error;
    std::shared_ptr<Object> asset = data::AssetLoaders::Load(file, type, error);
    if (!asset) {
        Log::Error("Resources.Load(" + path + "): " + error);
        return nullptr;
    }
    Loaded()[key] = asset;
    auto* templ = dynamic_cast<data::TemplateAsset*>(asset.get());
    return templ ? &templ->root() : asset.get();
}

std::shared_ptr<detail::AssetLoadState> Resources::StartAsync(const std::string& path, std::type_index type) {
    ResourceLocation location;
    location.primaryKey = path;
    location.file = Resolve(path);
    // An unresolved path starts a load with no locations, so the result still comes from
    // AssetCatalog.
    if (location.file.empty()) return AssetCatalog::Start({}, type);
    return AssetCatalog::Start({location}, type);
}

void Resources::UnloadAsset(Object* asset) {
    for (auto it = Loaded().begin(); it != Loaded().end();) {
        auto* templ = dynamic_cast<data::TemplateAsset*>(it->second.get());
        // Callers hold a template's root, so that address must match too. The scan goes on after a
        // hit because one object may sit under several keys.
        if (it->second.get() == asset || (templ && &templ->root() == asset)) it = Loaded().erase(it);
        else ++it;
    }
}

void Resources::UnloadAll() { Loaded().clear(); }

}  // namespace engine
