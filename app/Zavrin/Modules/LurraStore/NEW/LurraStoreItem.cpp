/*
 * Fills one tile from a catalogue entry: picture, tap action and badges. The "new" badge is
 * switched on its own, while the four corner badges go through ShowOnly, which keeps them
 * exclusive. Object references are tested before use, so a tile prefab may leave some unset.
 */
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreItem.h"

#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Zavrin::Modules::LurraStore::NEW {

// The image widget is given only a raw pointer, so the shared pointer in _sprite is what keeps the
// sprite alive while it is shown.
void LurraStoreItem::SetImage(std::shared_ptr<engine::Sprite> sprite) {
    _sprite = std::move(sprite);
    if (image) image->SetSprite(_sprite.get());
}

void LurraStoreItem::SetAppLink(const std::string& appLink) {
    if (!button) return;
    // Clearing first makes a second call replace the link; otherwise one tap would open both.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, [appLink] { CrossPromotion::OpenStoreLinkBehindGate(appLink); });
}

void LurraStoreItem::ToggleNewGameImage(bool value) {
    if (newGameImageObject) newGameImageObject->SetActive(value);
}

// Switches on the badge whose object matches and switches the others off. An empty reference
// matches none of the set badges, which is how ToggleAllImagesOff works.
void LurraStoreItem::ShowOnly(const engine::Ref<engine::GameObject>& badge) {
    for (auto* each : {&popularGameImage, &trendingImageObject, &favouriteImageObject, &youtubeImageObject})
        if (*each) (*each)->SetActive(each->get() == badge.get());
}

void LurraStoreItem::TogglePopularImage() {
    ShowOnly(popularGameImage);
}
void LurraStoreItem::ToggleTrendingImage() {
    ShowOnly(trendingImageObject);
}
void LurraStoreItem::ToggleFavouriteImage() {
    ShowOnly(favouriteImageObject);
}
void LurraStoreItem::ToggleYoutubeImage() {
    ShowOnly(youtubeImageObject);
}
void LurraStoreItem::ToggleAllImagesOff() {
    ShowOnly(engine::Ref<engine::GameObject>());
}

// The order of the tests is the priority when several words occur: "new youtube trending" shows
// the new badge and trending, not youtube. Matching is by substring, so "renewed" also counts as
// new.
void LurraStoreItem::ApplyTags(const std::string& tags) {
    auto has = [&tags](const char* word) { return tags.find(word) != std::string::npos; };
    ToggleNewGameImage(has("new"));
    if (has("popular")) {
        TogglePopularImage();
    } else if (has("trending")) {
        ToggleTrendingImage();
    } else if (has("favourite")) {
        ToggleFavouriteImage();
    } else if (has("youtube")) {
        ToggleYoutubeImage();
    } else {
        ToggleAllImagesOff();
    }
}

ENGINE_REFLECT(LurraStoreItem, "Zavrin.Modules.LurraStore.NEW.LurraStoreItem") {
    using T = LurraStoreItem;
    type.Base<engine::Behaviour>();
    type.Field("image", &T::image);
    type.Field("button", &T::button);
    type.Field("popularGameImage", &T::popularGameImage);
    type.Field("trendingImageObject", &T::trendingImageObject);
    type.Field("favouriteImageObject", &T::favouriteImageObject);
    type.Field("youtubeImageObject", &T::youtubeImageObject);
    type.Field("newGameImageObject", &T::newGameImageObject);
    type.Method("TogglePopularImage", &T::TogglePopularImage);
    type.Method("ToggleAllImagesOff", &T::ToggleAllImagesOff);
}

}  // namespace Zavrin::Modules::LurraStore::NEW
