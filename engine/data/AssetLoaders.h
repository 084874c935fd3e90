#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"

namespace engine::data {

// Loaders for {"asset": "<path>"} references, registered by the type a field asks for
// (Sprite, Texture2D, AudioClip, GameObject for templates...). Paths are relative to the data
// folder; "<path>#<name>" names a sub-asset. Loaded assets are shared while anyone holds them.
class AssetLoaders {
public:
    // `path` is the file path relative to the data folder, `subAsset` what followed '#'.
    using Loader = std::function<std::shared_ptr<Object>(const std::string& path, const std::string& subAsset,
                                                         std::string& error)>;
    static void Register(std::type_index type, Loader loader);
    // Used when the asked type has no loader of its own (fields typed as a base class):
    // chosen by the file extension, e.g. ".template".
    static void RegisterExtension(const std::string& extension, Loader loader);
    // Loads (or finds in the cache) the asset; nullptr with `error` set when it cannot.
    static std::shared_ptr<Object> Load(const std::string& reference, std::type_index wanted, std::string& error);
    static void ClearCache();

    // The data folder that asset and scene paths are relative to.
    static void SetDataRoot(const std::string& directory);
    static const std::string& dataRoot();
    static std::string FullPath(const std::string& relativePath);
};

}  // namespace engine::data
