#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class Object;
}
namespace engine::reflect {
class TypeInfo;
}  // namespace engine::reflect

namespace Library::Extensions {

// For the loaders of assets kept as data files of one JSON object: reads the file at `path`
// (relative to the data folder) into the fields `type` reflects on `asset`. False, with `error`
// set, when the file cannot be read, is not an object or holds a malformed field; the asset may
// then be half read and is to be dropped.
bool ReadJsonAssetFields(const std::string& path, const engine::reflect::TypeInfo& type,
                         engine::Object& asset, engine::reflect::ReadContext& context, std::string& error);

// The read context of such a file: it has no scene to point into, so an object reference fails
// ("<what> cannot refer to scene objects"); an asset reference loads through the shared loaders
// and is kept alive in `held`, a template standing for its root object as it does in scenes. The
// first unknown field is kept as a warning.
class DataFileReadContext : public engine::reflect::ReadContext {
public:
    DataFileReadContext(std::string what, std::vector<std::shared_ptr<engine::Object>>& held)
        : what_(std::move(what)), held_(held) {}
    engine::Object* ResolveRef(const std::string& reference, std::type_index, std::string& error) override;
    engine::Object* ResolveAsset(const std::string& path, std::type_index wanted,
                                 std::string& error) override;
    void UnknownField(const std::string& typeName, const std::string& field) override;
    const std::string& firstWarning() const { return firstWarning_; }

private:
    std::string what_;
    std::vector<std::shared_ptr<engine::Object>>& held_;
    std::string firstWarning_;
};

// A whole loader's read of such a file into a new T (reflected, keeping its assets in
// `_heldAssets`) through a DataFileReadContext: null, with `error` set, when it cannot be read;
// the first unknown field is logged as a warning ("<typeName> <path>: ...").
template <class T>
std::shared_ptr<T> ReadJsonDataFile(const std::string& path, const std::string& typeName,
                                    const std::string& what, std::string& error) {
    const auto* type = engine::reflect::TypeRegistry::Get().Of<T>();
    if (!type) {
        error = typeName + " is not registered";
        return nullptr;
    }
    auto asset = std::make_shared<T>();
    DataFileReadContext context(what, asset->_heldAssets);
    if (!ReadJsonAssetFields(path, *type, *asset, context, error)) return nullptr;
    if (!context.firstWarning().empty())
        engine::Log::Warning(typeName + " " + path + ": " + context.firstWarning());
    return asset;
}

}  // namespace Library::Extensions
