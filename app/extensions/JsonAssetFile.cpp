#include "app/extensions/JsonAssetFile.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/data/AssetLoaders.h"
#include "engine/platform/Files.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"

namespace Library::Extensions {

bool ReadJsonAssetFields(const std::string& path, const engine::reflect::TypeInfo& type,
                         engine::Object& asset, engine::reflect::ReadContext& context, std::string& error) {
    auto text = engine::Files::ReadAllText(engine::data::AssetLoaders::FullPath(path));
    if (!text) {
        error = "cannot read " + path;
        return false;
    }
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = path + " is not a JSON object";
        return false;
    }
    try {
        engine::reflect::ReadFields(type, type.Self(&asset), &asset, document, context);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace Library::Extensions
