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

std::shared_ptr<engine::Object> LoadGameData(const std::string& path, const std::string&,
                                             std::string& error) {
    const auto* type = engine::reflect::TypeRegistry::Get().Of<GameDataAsset>();
    if (!type) {
        error = "GameDataAsset is not registered";
        return nullptr;
    }
    auto asset = std::make_shared<GameDataAsset>();
    Library::Extensions::DataFileReadContext context("a game data file", asset->_heldAssets);
    if (!Library::Extensions::ReadJsonAssetFields(path, *type, *asset, context, error)) return nullptr;
    if (!context.firstWarning().empty())
        engine::Log::Warning("GameDataAsset " + path + ": " + context.firstWarning());
    if (asset->Name.empty())
        engine::Log::Error("GameDataAsset " + path + " has no Name; it cannot be opened.");
    asset->name = asset->Name;
    return asset;
}

const bool registered = (engine::data::AssetLoaders::Register(typeid(GameDataAsset), &LoadGameData),
                         engine::data::AssetLoaders::RegisterExtension(".gamedata", &LoadGameData), true);

}  // namespace
