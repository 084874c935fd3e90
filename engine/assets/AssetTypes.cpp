// Loaders and registry entries of the asset types this module owns.
#include <filesystem>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/TemplateAsset.h"
#include "engine/reflect/TypeRegistry.h"

#include <fstream>
#include <sstream>

namespace engine {

ENGINE_REFLECT(TextAsset, "engine.TextAsset") {}

namespace {
// The lambda runs while static objects are being initialized, so these loaders and type names are
// registered without an explicit call.
const bool registered = [] {
    auto loader = [](const std::string& path, const std::string&, std::string& error) -> std::shared_ptr<Object> {
        // Binary mode turns off newline translation, so the asset's text holds the file's bytes
        // exactly.
        std::ifstream in(data::AssetLoaders::FullPath(path), std::ios::binary);
        if (!in) {
            error = "text file not found: " + path;
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // The asset name is the file name without folder or extension: "levels/intro.json" becomes
        // "intro".
        return std::make_shared<TextAsset>(text.str(), std::filesystem::path(path).stem().string());
    };
    data::AssetLoaders::Register(typeid(TextAsset), loader);
    // One loader serves the type and both extensions, so each of these routes yields a TextAsset.
    data::AssetLoaders::RegisterExtension(".json", loader);
    data::AssetLoaders::RegisterExtension(".txt", loader);
    AssetCatalog::RegisterTypeName("TextAsset", typeid(TextAsset));
    AssetCatalog::RegisterTypeName("GameObject", typeid(GameObject));
    return true;
}();
}  // namespace

}  // namespace engine
