#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace Zavrin::Modules::LurraStore::NEW {

// One tile of the store panel: an image, a "new" badge and one corner badge; a tap opens the
// app's store link behind the parental gate.
class LurraStoreItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> popularGameImage;
    engine::Ref<engine::GameObject> trendingImageObject;
    engine::Ref<engine::GameObject> favouriteImageObject;
    engine::Ref<engine::GameObject> youtubeImageObject;
    engine::Ref<engine::GameObject> newGameImageObject;

    // Shows the sprite; the tile keeps it (and its texture) until the tile goes. Null clears it.
    void SetImage(std::shared_ptr<engine::Sprite> sprite);
    void SetAppLink(const std::string& appLink);
    void ToggleNewGameImage(bool value);
    void TogglePopularImage();
    void ToggleTrendingImage();
    void ToggleFavouriteImage();
    void ToggleYoutubeImage();
    void ToggleAllImagesOff();

    // Applies the badges of a catalogue entry's tags (case-sensitive substrings).
    void ApplyTags(const std::string& tags);

private:
    void ShowOnly(const engine::Ref<engine::GameObject>& badge);
    std::shared_ptr<engine::Sprite> _sprite;
};

}  // namespace Zavrin::Modules::LurraStore::NEW
