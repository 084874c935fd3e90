/*
 * Fills a reflected asset from a JSON file: the text is read and parsed, then the field reader
 * goes through the document with a context that resolves references. Failures come back as false
 * or null with an error text. Loaded assets gather in a list that belongs to the context's
 * creator, which must outlive the context.
 */
#include "app/extensions/JsonAssetFile.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/TemplateAsset.h"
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
    // The null is the absent parser callback and the false turns exceptions off, so bad syntax
    // gives a discarded value, tested next, instead of a throw.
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

engine::Object* DataFileReadContext::ResolveRef(const std::string& reference, std::type_index,
                                                std::string& error) {
    error = what_ + " cannot refer to scene objects (\"" + reference + "\")";
    return nullptr;
}

engine::Object* DataFileReadContext::ResolveAsset(const std::string& path, std::type_index wanted,
                                                  std::string& error) {
    auto asset = engine::data::AssetLoaders::Load(path, wanted, error);
    if (!asset) return nullptr;
    // Held before anything is returned, because callers get a raw pointer that would dangle once
    // the local shared pointer goes.
    held_.push_back(asset);
    // A template yields its root only when a GameObject or plain Object is wanted; for another
    // type the asset itself is returned.
    if (auto* templ = dynamic_cast<engine::data::TemplateAsset*>(asset.get());
        templ && (wanted == typeid(engine::GameObject) || wanted == typeid(engine::Object)))
        return &templ->root();
    return asset.get();
}

void DataFileReadContext::UnknownField(const std::string& typeName, const std::string& field) {
    if (firstWarning_.empty()) firstWarning_ = "unknown field " + typeName + "." + field;
}

}  // namespace Library::Extensions
