/*
 * Wraps a registered shader as an asset that stores only its name; shader() and isSupported() look
 * that name up in ShaderRegistry on each call. Assets come from Find, which shares one per name,
 * or from the asset loader, which makes a new one per load.
 */
#include "engine/render/ShaderAsset.h"

#include <map>

#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ShaderRegistry.h"

namespace engine {

ShaderAsset::ShaderAsset(const std::string& shaderName) {
    name = shaderName;
}

const Shader& ShaderAsset::shader() const {
    return ShaderRegistry::Get(name);
}

bool ShaderAsset::isSupported() const {
    return ShaderRegistry::Find(name) != nullptr;
}

ShaderAsset* ShaderAsset::Find(const std::string& shaderName) {
    // Checked before the map is touched, so unknown names leave no empty slot behind.
    if (!ShaderRegistry::Find(shaderName)) return nullptr;
    static std::map<std::string, std::unique_ptr<ShaderAsset>> shared;
    auto& slot = shared[shaderName];
    if (!slot) slot = std::make_unique<ShaderAsset>(shaderName);
    return slot.get();
}

namespace {
// Initialising this constant registers the loader, which takes the asset path as the shader's
// name.
const bool registered = [] {
    data::AssetLoaders::Register(
        typeid(ShaderAsset),
        [](const std::string& path, const std::string&, std::string& error) -> std::shared_ptr<Object> {
            if (!ShaderRegistry::Find(path)) {
                error = "no shader named \"" + path + "\"";
                return nullptr;
            }
            return std::make_shared<ShaderAsset>(path);
        });
    return true;
}();
}  // namespace

ENGINE_REFLECT(ShaderAsset, "engine.Shader") {}

}  // namespace engine
