/*
 * Describes the sticker menu's data to the reflection system and loads it from JSON. The loader
 * looks up the asset's type description, fills a new asset through a context that refuses object
 * and asset references, and returns it, or null on failure. Loaders are registered during static
 * initialisation, but the type is looked up only when a file is loaded, so the order of the
 * registrations does not matter.
 */
#include "app/bakery/DecorationUiAsset.h"

#include <memory>
#include <string>

#include "app/extensions/JsonAssetFile.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

const char* CategoryName(CategoryList category) {
    switch (category) {
        case CategoryList::None:
            return "None";
        case CategoryList::CategoryOne:
            return "CategoryOne";
        case CategoryList::CategoryTwo:
            return "CategoryTwo";
        case CategoryList::CategoryThree:
            return "CategoryThree";
        case CategoryList::CategoryFour:
            return "CategoryFour";
        case CategoryList::CategoryFive:
            return "CategoryFive";
        case CategoryList::CategorySix:
            return "CategorySix";
        case CategoryList::CategorySeven:
            return "CategorySeven";
        case CategoryList::CategoryEight:
            return "CategoryEight";
    }
    // Reached only by a value outside the enum, such as a cast integer; the switch has no default,
    // so a compiler can warn when a new category is left out.
    return "?";
}

// The numbers run one behind the names because None takes -1: CategoryOne is 0 and CategoryEight
// is 7. They must stay equal to the enum's own values.
ENGINE_REFLECT_ENUM(CategoryList, "Bakery.CategoryList",
                    {{"None", -1},
                     {"CategoryOne", 0},
                     {"CategoryTwo", 1},
                     {"CategoryThree", 2},
                     {"CategoryFour", 3},
                     {"CategoryFive", 4},
                     {"CategorySix", 5},
                     {"CategorySeven", 6},
                     {"CategoryEight", 7}});

// These strings are the keys used in the JSON files, so renaming one here turns the old key in
// existing files into an unknown field.
ENGINE_REFLECT(SubUiContainer, "Bakery.SubUiContainer") {
    type.Field("UISpritePath", &SubUiContainer::UISpritePath);
    type.Field("ObjectSpritePath", &SubUiContainer::ObjectSpritePath);
}

ENGINE_REFLECT(MainUiContainer, "Bakery.MainUiContainer") {
    type.Field("ThumbnailImagePath", &MainUiContainer::ThumbnailImagePath);
    type.Field("ObjectsCategory", &MainUiContainer::ObjectsCategory);
    type.Field("SubUIContainerList", &MainUiContainer::SubUIContainerList);
}

}  // namespace Bakery

ENGINE_REFLECT(DecorationUiAsset, "DecorationUiAsset") {
    type.Field("MainUIContainerList", &DecorationUiAsset::MainUIContainerList);
}

namespace {

// The menu data names its pictures by catalogue name, so it refers to no scene object and no asset.
class DecorationReadContext : public engine::reflect::ReadContext {
public:
    // Keeps a reference, so the string must outlive the context; the loader declares it just
    // before.
    explicit DecorationReadContext(std::string& firstWarning) : firstWarning_(firstWarning) {}
    engine::Object* ResolveRef(const std::string& reference, std::type_index, std::string& error) override {
        error = "a decoration menu cannot refer to scene objects (\"" + reference + "\")";
        return nullptr;
    }
    engine::Object* ResolveAsset(const std::string& path, std::type_index, std::string& error) override {
        error = "a decoration menu names its pictures by catalogue name, not by file (\"" + path + "\")";
        return nullptr;
    }
    void UnknownField(const std::string& typeName, const std::string& field) override {
        // Only the first unknown field is kept: a file with three of them gives one warning.
        if (firstWarning_.empty()) firstWarning_ = "unknown field " + typeName + "." + field;
    }

private:
    std::string& firstWarning_;
};

std::shared_ptr<engine::Object> LoadDecorationMenu(const std::string& path, const std::string&,
                                                   std::string& error) {
    const auto* type = engine::reflect::TypeRegistry::Get().Of<DecorationUiAsset>();
    if (!type) {
        error = "DecorationUiAsset is not registered";
        return nullptr;
    }
    auto asset = std::make_shared<DecorationUiAsset>();
    std::string warning;
    DecorationReadContext context(warning);
    // On failure the partly filled asset is released with its shared pointer, so a caller gets
    // either a fully read menu or null.
    if (!Library::Extensions::ReadJsonAssetFields(path, *type, *asset, context, error)) return nullptr;
    if (!warning.empty()) engine::Log::Warning("DecorationUiAsset " + path + ": " + warning);
    return asset;
}

// The comma expression makes both registrations and then yields true; the constant exists so that
// they run at start-up.
const bool registered =
    (engine::data::AssetLoaders::Register(typeid(DecorationUiAsset), &LoadDecorationMenu),
     engine::data::AssetLoaders::RegisterExtension(".decoration", &LoadDecorationMenu), true);

}  // namespace
