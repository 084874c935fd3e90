#pragma once
#include <string>

namespace engine {
class Object;
}
namespace engine::reflect {
class ReadContext;
class TypeInfo;
}  // namespace engine::reflect

namespace Library::Extensions {

// For the loaders of assets kept as data files of one JSON object: reads the file at `path`
// (relative to the data folder) into the fields `type` reflects on `asset`. False, with `error`
// set, when the file cannot be read, is not an object or holds a malformed field; the asset may
// then be half read and is to be dropped.
bool ReadJsonAssetFields(const std::string& path, const engine::reflect::TypeInfo& type,
                         engine::Object& asset, engine::reflect::ReadContext& context, std::string& error);

}  // namespace Library::Extensions
