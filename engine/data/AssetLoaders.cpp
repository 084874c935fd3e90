/*
 * Finds or loads assets by reference string and wanted type. Load first tries a cache of weak
 * pointers, then splits off the sub-asset name, checks the path, and picks a loader by type before
 * falling back to the file extension. The loaders, cache and data root share one function-local
 * state.
 */
#include "engine/data/AssetLoaders.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/base/Statics.h"

namespace engine::data {
namespace {
struct State {
    std::unordered_map<std::type_index, AssetLoaders::Loader> byType;
    std::map<std::string, AssetLoaders::Loader> byExtension;
    // Weak, so the cache never keeps an asset alive. The type is part of the key, so one path
    // asked for as two types is loaded once for each.
    std::map<std::pair<std::string, std::type_index>, std::weak_ptr<Object>> cache;
    std::string root = "data";
};
State& S() {
    static State state;
    return state;
}
}  // namespace

ENGINE_STATICS_RESET(AssetLoaders) { AssetLoaders::ClearCache(); }

void AssetLoaders::Register(std::type_index type, Loader loader) { S().byType[type] = std::move(loader); }

void AssetLoaders::RegisterExtension(const std::string& extension, Loader loader) {
    S().byExtension[extension] = std::move(loader);
}

std::shared_ptr<Object> AssetLoaders::Load(const std::string& reference, std::type_index wanted, std::string& error) {
    State& state = S();
    auto key = std::make_pair(reference, wanted);
    if (auto it = state.cache.find(key); it != state.cache.end()) {
        // An expired entry falls through to a fresh load, which overwrites it.
        if (auto alive = it->second.lock()) return alive;
    }
    std::string path = reference;
    std::string subAsset;
    // "ui.png#button" gives the path "ui.png" and the sub-asset "button".
    if (size_t hash = reference.find('#'); hash != std::string::npos) {
        path = reference.substr(0, hash);
        subAsset = reference.substr(hash + 1);
    }
    // Two dots are refused anywhere in the path, even inside a file name such as "a..b.png".
    if (path.empty() || path.find("..") != std::string::npos || path[0] == '/') {
        error = "asset path \"" + reference + "\" must stay inside the data folder";
        return nullptr;
    }
    const Loader* loader = nullptr;
    if (auto it = state.byType.find(wanted); it != state.byType.end()) loader = &it->second;
    if (!loader) {
        std::string extension = std::filesystem::path(path).extension().string();
        if (auto it = state.byExtension.find(extension); it != state.byExtension.end()) loader = &it->second;
    }
    if (!loader) {
        error = "no loader for asset \"" + reference + "\"";
        return nullptr;
    }
    std::shared_ptr<Object> asset = (*loader)(path, subAsset, error);
    // Failures are not cached, so the next request tries again.
    if (asset) state.cache[key] = asset;
    return asset;
}

void AssetLoaders::ClearCache() { S().cache.clear(); }

void AssetLoaders::SetDataRoot(const std::string& directory) { S().root = directory; }
const std::string& AssetLoaders::dataRoot() { return S().root; }

std::string AssetLoaders::FullPath(const std::string& relativePath) {
    // An absolute path bypasses the data root.
    if (!relativePath.empty() && relativePath[0] == '/') return relativePath;
    return (std::filesystem::path(S().root) / relativePath).string();
}

}  // namespace engine::data
