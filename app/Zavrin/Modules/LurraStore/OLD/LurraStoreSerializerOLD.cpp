/*
 * Captures the children of content as a list of plain items, writes that list as JSON, and
 * rebuilds live tiles from such JSON. _items sits between the scene and the text: PopulateItems
 * fills it from the tiles, Serialize writes it without looking at the tiles again, and Deserialize
 * replaces it before creating new tiles. After tiles are edited, PopulateItems therefore has to
 * run before Serialize, or the old values are written. Pictures arrive later, through one
 * ImageLoader routine per rebuilt tile.
 */
#include "app/Zavrin/Modules/LurraStore/OLD/LurraStoreSerializerOLD.h"

#include "app/Zavrin/Modules/LurraStore/OLD/ImageLoader.h"
#include "app/Zavrin/Modules/LurraStore/OLD/LurraStoreAppDataOLD.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Zavrin::Modules::LurraStore {

void LurraStoreSerializerOLD::Start() {
    PopulateItems();
}

void LurraStoreSerializerOLD::PopulateItems() {
    _items.clear();
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform& child = content->GetChild(i);
        LurraStoreItemSerializableOLD item;
        // A child with a plain Transform keeps the item's default position and size; its name and
        // scale are still recorded.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&child)) {
            item.anchoredPosition = rect->anchoredPosition();
            item.size = {rect->rect().width, rect->rect().height};
        }
        item.name = child.gameObject().name;
        item.scale = {child.localScale().x, child.localScale().y};
        if (auto* data = child.gameObject().GetComponent<LurraStoreAppDataOLD>()) {
            item.imageURL = data->imageURL;
            item.googlePlayURL = data->platformSpecificURL.googlePlayURL;
            item.appleAppStoreURL = data->platformSpecificURL.appleAppStoreURL;
            item.amazonAppStoreURL = data->platformSpecificURL.amazonAppStoreURL;
        }
        _items.push_back(std::move(item));
    }
}

std::string LurraStoreSerializerOLD::Serialize() {
    // The width is read live from content, unlike the items, and is 0 when there is no content.
    const float width = content ? content->rect().width : 0.0f;
    std::string text = LurraStoreSerializableOLD(_items, width).ToJson();
    engine::Log::Info(text);
    return text;
}

void LurraStoreSerializerOLD::Deserialize(const std::string& data) {
    std::string error;
    auto layout = LurraStoreSerializableOLD::FromJson(data, error);
    if (!layout) {
        engine::Log::Error("LurraStoreSerializerOLD: the layout does not read: " + error);
        return;
    }
    _items = layout->items;
    // The items are kept even without content, so Serialize can still write them. Old tiles go
    // only after the text has parsed. The loop takes child 0 until none is left, which needs
    // DestroyImmediate: a child that lingered would keep the count above zero and the loop
    // running.
    if (!content) return;
    while (content->childCount() > 0) engine::Object::DestroyImmediate(&content->GetChild(0).gameObject());
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, layout->contentWidth);
    for (const LurraStoreItemSerializableOLD& item : _items) {
        engine::GameObject& tile = engine::GameObject::Create(item.name);
        auto& rect = tile.AddComponent<engine::RectTransform>();
        rect.SetParent(content.get(), false);
        rect.SetAnchoredPosition(item.anchoredPosition);
        rect.SetLocalScale({item.scale.x, item.scale.y, 0.0f});
        rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, item.size.x);
        rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, item.size.y);
        // The suffix goes into the scene name but not into _items: after a rebuild "Cake"
        // serializes as "Cake", but as "Cake Deserialized" once PopulateItems has run.
        tile.name = item.name + " Deserialized";
        auto& image = tile.AddComponent<engine::ui::Image>();
        auto& appData = tile.AddComponent<LurraStoreAppDataOLD>();
        appData.imageURL = item.imageURL;
        appData.platformSpecificURL =
            PlatformSpecificURL{item.googlePlayURL, item.appleAppStoreURL, item.amazonAppStoreURL};
        auto& button = tile.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&image);
        button.transition = engine::Selectable::Transition::None;
        // The listener outlives this loop and _items can be refilled, so it captures its own
        // copies of the strings.
        const std::string name = tile.name;
        const std::string imageURL = item.imageURL;
        const std::string googlePlayURL = item.googlePlayURL;
        button.onClick.AddListener(*this, [name, imageURL, googlePlayURL] {
            engine::Log::Info("Clicked on " + name);
            engine::Log::Info("imageURL: " + imageURL);
            engine::Log::Info("PlatformSpecificURL: " + googlePlayURL);
        });
        StartRoutine(ImageLoader::LoadImage(item.imageURL, engine::Ref<engine::ui::Image>(&image)));
    }
}

ENGINE_REFLECT(LurraStoreAppDataOLD, "Zavrin.Modules.LurraStore.LurraStoreAppDataOLD") {
    type.Base<engine::Behaviour>();
    type.Field("imageURL", &LurraStoreAppDataOLD::imageURL);
    type.Field("platformSpecificURL", &LurraStoreAppDataOLD::platformSpecificURL);
}

ENGINE_REFLECT(LurraStoreSerializerOLD, "Zavrin.Modules.LurraStore.LurraStoreSerializerOLD") {
    type.Base<engine::Behaviour>();
    type.Field("content", &LurraStoreSerializerOLD::content);
    type.Method("PopulateItems", &LurraStoreSerializerOLD::PopulateItems);
}

}  // namespace Zavrin::Modules::LurraStore
