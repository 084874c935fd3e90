#include "app/scene3d/cutting/ItemSpawner.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/TemplateAsset.h"
#include "engine/platform/Files.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"

namespace CuttingGame {

void ItemSpawner::Update() {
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
    if (!chosen) {
        if (common.empty()) return;
        chosen = &common[engine::Random::Range(0, int(common.size()))];
    }
    if (!*chosen) return;
    const engine::GameObject& original = **chosen;
    engine::GameObject& item =
        engine::Object::Instantiate(original, transform().position(), original.transform().rotation());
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

// Template references load through the shared loaders and are held by the container; a data
// file has no scene to point into.
class ItemContainerReadContext : public engine::reflect::ReadContext {
public:
    ItemContainerReadContext(ItemContainer& owner, std::string& firstError)
        : owner_(owner), firstError_(firstError) {}
    engine::Object* ResolveRef(const std::string& reference, std::type_index, std::string& error) override {
        error = "an item container cannot refer to scene objects (\"" + reference + "\")";
        return nullptr;
    }
    engine::Object* ResolveAsset(const std::string& path, std::type_index wanted,
                                 std::string& error) override {
        auto asset = engine::data::AssetLoaders::Load(path, wanted, error);
        if (!asset) return nullptr;
        owner_._heldAssets.push_back(asset);
        // A template stands for its root object.
        if (auto* templ = dynamic_cast<engine::data::TemplateAsset*>(asset.get());
            templ && (wanted == typeid(engine::GameObject) || wanted == typeid(engine::Object)))
            return &templ->root();
        return asset.get();
    }
    void UnknownField(const std::string& typeName, const std::string& field) override {
        if (firstError_.empty()) firstError_ = "unknown field " + typeName + "." + field;
    }

private:
    ItemContainer& owner_;
    std::string& firstError_;
};

std::shared_ptr<engine::Object> LoadItemContainer(const std::string& path, const std::string&,
                                                  std::string& error) {
    auto text = engine::Files::ReadAllText(engine::data::AssetLoaders::FullPath(path));
    if (!text) {
        error = "cannot read " + path;
        return nullptr;
    }
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = path + " is not a JSON object";
        return nullptr;
    }
    const auto* type = engine::reflect::TypeRegistry::Get().Of<ItemContainer>();
    if (!type) {
        error = "ItemContainer is not registered";
        return nullptr;
    }
    auto asset = std::make_shared<ItemContainer>();
    std::string fieldError;
    ItemContainerReadContext context(*asset, fieldError);
    try {
        engine::reflect::ReadFields(*type, asset.get(), asset.get(), document, context);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    if (!fieldError.empty()) engine::Log::Warning("ItemContainer " + path + ": " + fieldError);
    return asset;
}

const bool registered = (engine::data::AssetLoaders::Register(typeid(ItemContainer), &LoadItemContainer),
                         engine::data::AssetLoaders::RegisterExtension(".items", &LoadItemContainer), true);

}  // namespace

}  // namespace CuttingGame
