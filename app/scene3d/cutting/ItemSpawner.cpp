/*
 * Keeps a line of items coming by copying templates at the spawner's position. StartSpawning makes
 * the first item; after that Update measures how far the latest one has moved and calls
 * SpawnObject again. The templates come from an ItemContainer, whose JSON loader is registered at
 * the end.
 */
#include "app/scene3d/cutting/ItemSpawner.h"

#include "app/extensions/JsonAssetFile.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"

namespace CuttingGame {

void ItemSpawner::Update() {
    // Nothing spawns until StartSpawning has produced a first item to measure from.
    if (!_lastSpawnedObject) return;
    float distance = (_lastSpawnedObject->transform().position() - transform().position()).magnitude();
    if (distance > _distanceBetweenObjects) SpawnObject();
}

void ItemSpawner::StartSpawning() {
    if (!_itemContainer) {
        engine::Log::Error("ItemContainer is not assgined");
        return;
    }
    SpawnObject();
}

// Returning early leaves _lastSpawnedObject as it was. Mid-chain, Update then tries again next
// frame; on the very first spawn the chain does not begin until StartSpawning is called again.
void ItemSpawner::SpawnObject() {
    if (!_itemContainer) return;
    const auto& rare = _itemContainer->ProbabilityItemTemplates;
    const auto& common = _itemContainer->ItemTemplates;
    const engine::Ref<engine::GameObject>* chosen = nullptr;
    if (!rare.empty()) {
        int roll = engine::Random::Range(0, 100);
        if (_probabilityItemChances >= float(roll))
            chosen = &rare[engine::Random::Range(0, int(rare.size()))];
    }
    // Reached with nothing chosen when there are no rare templates or the roll failed, so the
    // common list is the fallback.
    if (!chosen) {
        if (common.empty()) return;
        chosen = &common[engine::Random::Range(0, int(common.size()))];
    }
    if (!*chosen) return;
    const engine::GameObject& original = **chosen;
    // The copy takes its place from the spawner but keeps the template's own rotation.
    engine::GameObject& item =
        engine::Object::Instantiate(original, transform().position(), original.transform().rotation());
    // Makes the copy active whatever state the template is in.
    item.SetActive(true);
    if (_movingParent) item.transform().SetParent(_movingParent.get(), true);
    _lastSpawnedObject = engine::Ref<engine::GameObject>(&item);
}

ENGINE_REFLECT(ItemContainer, "CuttingGame.ItemContainer") {
    type.Field("ItemTemplates", &ItemContainer::ItemTemplates);
    type.Field("ProbabilityItemTemplates", &ItemContainer::ProbabilityItemTemplates);
}

ENGINE_REFLECT(ItemSpawner, "CuttingGame.ItemSpawner") {
    type.Base<engine::Behaviour>();
    type.Field("_itemContainer", &ItemSpawner::_itemContainer);
    type.Field("_probabilityItemChances", &ItemSpawner::_probabilityItemChances);
    type.Field("_movingParent", &ItemSpawner::_movingParent);
    type.Field("_distanceBetweenObjects", &ItemSpawner::_distanceBetweenObjects);
    type.Method("StartSpawning", &ItemSpawner::StartSpawning);
    type.Method("ChangeSpwaningDistance", &ItemSpawner::ChangeSpwaningDistance);
}

namespace {

std::shared_ptr<engine::Object> LoadItemContainer(const std::string& path, const std::string&,
                                                  std::string& error) {
    return Library::Extensions::ReadJsonDataFile<ItemContainer>(path, "ItemContainer", "an item container",
                                                                error);
}

// The comma operator runs both registrations while statics are initialised and yields true for the
// constant. One loader thus serves lookups by type and by extension.
const bool registered = (engine::data::AssetLoaders::Register(typeid(ItemContainer), &LoadItemContainer),
                         engine::data::AssetLoaders::RegisterExtension(".items", &LoadItemContainer), true);

}  // namespace

}  // namespace CuttingGame
