/*
 * Resolves references met while reading an asset's fields, refusing scene objects.
 */
#include "engine/anim/AssetReadContext.h"

#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"

namespace engine::anim {

Object* AssetReadContext::ResolveRef(const std::string& reference, std::type_index, std::string& error) {
    error = "\"" + reference + "\": an animation asset cannot refer to scene objects";
    return nullptr;
}

Object* AssetReadContext::ResolveAsset(const std::string& path, std::type_index wanted, std::string& error) {
    std::shared_ptr<Object> asset = data::AssetLoaders::Load(path, wanted, error);
    if (!asset) return nullptr;
    // The caller gets a raw pointer, so this entry is what keeps the asset alive on its behalf.
    kept_.push_back(asset);
    return asset.get();
}

void AssetReadContext::UnknownField(const std::string& typeName, const std::string& field) {
    std::string message = "unknown field \"" + field + "\" of " + typeName;
    // In strict mode the exception ends the read of the asset; otherwise the field is skipped with
    // a warning.
    if (data::SceneLoader::strictFields) throw reflect::FieldError(message);
    Log::Warning(where_ + ": " + message);
}

}  // namespace engine::anim
