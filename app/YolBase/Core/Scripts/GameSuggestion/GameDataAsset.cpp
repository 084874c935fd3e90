/*
 * Reads one suggested game from its JSON file and registers that reader with the engine's asset
 * loaders.
 */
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

// Returns null when the file cannot be read, with the reader's message passed on through error.
std::shared_ptr<engine::Object> LoadGameData(const std::string& path, const std::string&,
                                             std::string& error) {
    auto asset = Library::Extensions::ReadJsonDataFile<GameDataAsset>(path, "GameDataAsset",
                                                                      "a game data file", error);
    if (!asset) return nullptr;
    // An empty Name is only logged; the asset is still returned.
    if (asset->Name.empty())
        engine::Log::Error("GameDataAsset " + path + " has no Name; it cannot be opened.");
    // Copies the data's Name into the engine object's own name.
    asset->name = asset->Name;
    return asset;
}

// The comma expression performs both registrations while this constant is initialised, so no
// explicit call is needed.
const bool registered = (engine::data::AssetLoaders::Register(typeid(GameDataAsset), &LoadGameData),
                         engine::data::AssetLoaders::RegisterExtension(".gamedata", &LoadGameData), true);

}  // namespace
