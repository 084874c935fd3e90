#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine::anim {

// The read context of an animation asset file: assets resolve through AssetLoaders and are
// kept alive in `kept` (the asset's own dependency list, which must outlive this context);
// object references are errors, since an asset file holds no objects.
class AssetReadContext : public reflect::ReadContext {
public:
    AssetReadContext(std::string where, std::vector<std::shared_ptr<Object>>& kept)
        : where_(std::move(where)), kept_(kept) {}

    Object* ResolveRef(const std::string& reference, std::type_index wanted, std::string& error) override;
    Object* ResolveAsset(const std::string& path, std::type_index wanted, std::string& error) override;
    void UnknownField(const std::string& typeName, const std::string& field) override;

private:
    std::string where_;
    std::vector<std::shared_ptr<Object>>& kept_;
};

}  // namespace engine::anim
