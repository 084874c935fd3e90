#include "app/YolBase/Core/Scripts/GameSuggestion/GameDataAsset.h"

#include "app/extensions/JsonAssetFile.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

ENGINE_REFLECT(GameDataAsset, "GameDataAsset") {
    type.Field("Name", &GameDataAsset::Name);
    type.Field("Icon", &GameDataAsset::Icon);
    type.Field("HasFullIcon", &GameDataAsset::HasFullIcon);
    type.Field("IsSubSelection", &GameDataAsset::IsSubSelection);
    type.Field("Is3dGame", &GameDataAsset::Is3dGame);
}

namespace {

// Reads the asset's fields: asset references load through the shared loaders and are held by the
// game data; an object reference has no scene to point into.
class GameDataReadContext : public engine::reflect::ReadContext {
public:
    GameDataReadContext(GameDataAsset& owner, std::string& firstError)
        : owner_(owner), firstError_(firstError) {}
    engine::Object* ResolveRef(const std::string& reference, std::type_index, std::string& error) override {
        error = "a game data file cannot refer to scene objects (\"" + reference + "\")";
        return nullptr;
    }
    engine::Object* ResolveAsset(const std::string& path, std::type_index wanted,
                                 std::string& error) override {
        auto asset = engine::data::AssetLoaders::Load(path, wanted, error);
        if (!asset) return nullptr;
        owner_._heldAssets.push_back(asset);
        return asset.get();
    }
    void UnknownField(const std::string& typeName, const std::string& field) override {
        if (firstError_.empty()) firstError_ = "unknown field " + typeName + "." + field;
    }

private:
    GameDataAsset& owner_;
    std::string& firstError_;
};

std::shared_ptr<engine::Object> LoadGameData(const std::string& path, const std::string&,
                                             std::string& error) {
    const auto* type = engine::reflect::TypeRegistry::Get().Of<GameDataAsset>();
    if (!type) {
        error = "GameDataAsset is not registered";
        return nullptr;
    }
    auto asset = std::make_shared<GameDataAsset>();
    std::string fieldError;
    GameDataReadContext context(*asset, fieldError);
    if (!Library::Extensions::ReadJsonAssetFields(path, *type, *asset, context, error)) return nullptr;
    if (!fieldError.empty()) engine::Log::Warning("GameDataAsset " + path + ": " + fieldError);
    if (asset->Name.empty())
        engine::Log::Error("GameDataAsset " + path + " has no Name; it cannot be opened.");
    asset->name = asset->Name;
    return asset;
}

const bool registered = (engine::data::AssetLoaders::Register(typeid(GameDataAsset), &LoadGameData),
                         engine::data::AssetLoaders::RegisterExtension(".gamedata", &LoadGameData), true);

}  // namespace
